// What the consent actions need of the layer that deletes a meeting's recorded files and cleans
// its record: removing the other participants' audio from a stopped meeting, and deleting
// everything one discarded run captured. Both save the meeting at once themselves.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/model/AudioArtifact.h"

namespace nolt {

struct ConsentRemovalReport {
    std::int64_t deletedFiles = 0;
    std::int64_t removedPassages = 0;
    // Confirmed statements whose passage went away.
    std::int64_t orphanedConfirmations = 0;
    // "<relative path>: <the error's description>", one per file that could not be deleted.
    std::vector<std::string> failures;
    bool editedTranscriptNeedsReview = false;
};

class ConsentRemoval {
public:
    static constexpr std::string_view meetingMissing = "This meeting no longer exists.";
    static constexpr std::string_view busy = "Stop recording or wait for processing to finish, then try again.";

    virtual ~ConsentRemoval() = default;

    // The report, or the refusal's sentence (meetingMissing, busy, …).
    [[nodiscard]] virtual std::expected<ConsentRemovalReport, std::string> removeOtherParticipants(
        const UUID& meetingID, Timestamp now) = 0;
    // Deletes every file of the run and removes it from the meeting; the files that could not
    // be deleted, each "<name>: <the error's description>".
    virtual std::vector<std::string> discardRecording(const std::vector<AudioArtifact>& artifacts,
                                                      const UUID& meetingID, Timestamp sessionStartedAt,
                                                      Timestamp now) = 0;
};

}  // namespace nolt
