// A person's choice that one transcript passage was spoken by one stored speaker, kept in the
// meeting's `speakerAssignments` list. It has no identity of its own: the passage is
// `segmentID`, the stored speaker (MeetingSpeaker::id) is `speakerID`.
//
// Both identifiers are required; "assignedAt" may be absent, but a present value that is not
// a date makes the element unreadable. Keys it does not know are dropped.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>

namespace nolt {

struct SpeakerAssignment {
    UUID segmentID;
    UUID speakerID;
    // When the choice was made.
    std::optional<Timestamp> assignedAt;

    [[nodiscard]] static std::expected<SpeakerAssignment, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const SpeakerAssignment&) const = default;
};

}  // namespace nolt
