// One stretch of a recording that a diarization engine gave to one voice. `speakerID` is the
// engine's opaque label of the voice within one recording; times are seconds from the start
// of the analysed recording's file. Nothing is checked: turns may overlap or be inverted.
//
// "speakerID", "startSeconds" and "endSeconds" are required; "quality" may be absent or null,
// and is written only when present, as the shortest text of its 32-bit value (0.9 stays
// "0.9"). Keys it does not know are dropped. A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct SpeakerTurn {
    std::string speakerID;
    double startSeconds = 0;
    double endSeconds = 0;
    // The engine's score for the turn; carried, never interpreted.
    std::optional<float> quality;

    [[nodiscard]] static std::expected<SpeakerTurn, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const SpeakerTurn&) const = default;
};

}  // namespace nolt
