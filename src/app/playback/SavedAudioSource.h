// What the saved-audio player plays, as the views are told: one passage of one recording file,
// or one whole recording (every part of its group, in order). Two sources are the same request
// when every field is equal. A plain value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/SavedAudioVersion.h"
#include "core/base/UUID.h"
#include "core/model/TranscriptSegment.h"

namespace nolt {

struct SavedAudioSource {
    UUID meetingID;
    // The passage's file, or the first part of the recording.
    UUID artifactID;
    std::string title;  // titled()
    std::optional<TranscriptSegment> segment;
    std::optional<SavedAudioVersion> fileVersion;
    // Every part of a whole recording, in order; empty for a passage.
    std::vector<UUID> artifactIDs;
    std::optional<double> momentSeconds;

    // A passage with a finite start of at least 0 before a finite end; without a passage, a
    // moment that is absent or finite and at least 0.
    bool hasUsableTiming() const;

    bool operator==(const SavedAudioSource&) const = default;

    // The player's title, "<meeting> · <what plays>": the meeting's title and the part's label or
    // a material's name are a person's or an import's, so each stays isolated in it.
    static std::string titled(std::string_view meetingTitle, std::string_view part);
};

}  // namespace nolt
