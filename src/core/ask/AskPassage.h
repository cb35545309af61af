// The transcript passage attached to an item of a library question: the passage that confirms
// a statement, one found or suggested for it, or a passage item itself. `seconds` is on the
// meeting clock for passages from the library index; the recent sources of a saved action
// carry the passage's start within its own recording. A plain value: any thread.
#pragma once

#include "core/base/UUID.h"

#include <optional>
#include <string>

namespace nolt {

struct AskPassage {
    UUID id;
    std::optional<double> seconds;
    std::optional<std::string> source;  // the recording track's stored name
    std::string text;
    std::optional<std::string> speaker;  // the passage's distinct speaker name
    bool confirmsItem = false;           // a person confirmed the carrying statement with it

    bool operator==(const AskPassage&) const = default;
};

}  // namespace nolt
