// What the other side of a local handoff said when it gave up: the text of its `error`
// message, shown as it came. A plain value: any thread.
#pragma once

#include <string>

namespace nolt {

struct LocalRemoteError {
    std::string message;

    friend bool operator==(const LocalRemoteError&, const LocalRemoteError&) = default;
};

}  // namespace nolt
