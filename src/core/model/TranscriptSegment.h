// One timed passage of a meeting's transcript: the unit people play, pin, edit, confirm
// statements against and cite. Kept in the meeting's `transcriptSegments` list; times are
// seconds from the start of the recording file named by `audioArtifactID` (the meeting clock
// is the transcript model's).
//
// All six keys are required and read strictly; other keys are dropped. The record does not
// check that the end follows the start. A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/AudioArtifact.h"

#include <expected>
#include <string>

namespace nolt {

struct TranscriptSegment {
    UUID id = UUID::random();
    UUID audioArtifactID;
    // A copy of the recording's track.
    AudioArtifact::Source source;
    double startSeconds = 0;
    double endSeconds = 0;
    std::string text;

    [[nodiscard]] static std::expected<TranscriptSegment, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const TranscriptSegment&) const = default;
};

}  // namespace nolt
