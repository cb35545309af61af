// A marked moment of a meeting: a line pinned in the live transcript, or a marker that an
// imported file or a recorder device carried. First a time on the meeting clock (pending);
// once the transcript has a passage there, tied to that passage (segmentID), which the meeting
// then pins. Kept in Meeting::momentMarkers in the order added.
//
// Stored as an object with "id", "createdAt", "meetingSeconds" (required) and "source",
// "segmentID", "label" (written only when present; null reads as absent); other keys are
// dropped. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/AudioArtifact.h"

#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct MomentMarker {
    UUID id = UUID::random();
    Timestamp createdAt;
    // Seconds after the meeting's start.
    double meetingSeconds = 0;
    // The track on which the moment was marked; absent: not tied to one track.
    std::optional<AudioArtifact::Source> source;
    // The passage the marker is tied to; absent while it is pending.
    std::optional<UUID> segmentID;
    std::optional<std::string> label;

    [[nodiscard]] static std::expected<MomentMarker, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const MomentMarker&) const = default;
};

}  // namespace nolt
