// The moment of one recording of a meeting that a material belongs to: the recording's
// identifier and a position in its file, the optional "audioMoment" of a MeetingAttachment.
//
// "audioArtifactID" and "seconds" are required; every other key is kept in `unknownFields`
// and written back first (RecordCoding.h), so the two own keys always win. Equal when all
// three fields are equal. A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"

#include <expected>

namespace nolt {

struct AttachmentAudioMoment {
    UUID audioArtifactID;
    // Seconds from the start of that recording's file.
    double seconds = 0;
    UnknownFields unknownFields;

    [[nodiscard]] static std::expected<AttachmentAudioMoment, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const AttachmentAudioMoment&) const = default;
};

}  // namespace nolt
