// The two remedies when a participant objects, carried out on the stored meeting and its files:
// discarding one recording run (every file it captured goes; earlier runs, their transcript and
// the notes stay) and removing the other participants (every call recording goes, with the
// passages, records, edits, analyses, pins and markers made from it; confirmations resting on
// it become unverified). Files are deleted first, through FileSystem::removeFileInside on the
// meeting's folder, so no symbolic link in the library can lead a deletion outside it; then the
// meeting is changed and saved once, at once. Both note that a participant objected.
//
// Threads: main thread only, with the store; the deletions are synchronous.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/guards/ConsentRemoval.h"
#include "app/store/MeetingStore.h"
#include "core/files/FileSystem.h"
#include "core/model/Meeting.h"

namespace nolt {

class ConsentActions final : public ConsentRemoval {
public:
    static constexpr std::string_view removedQuote = "Removed because a participant objected to being recorded.";
    static constexpr std::string_view discardFailedPrefix = "Some discarded audio could not be deleted: ";

    ConsentActions(MeetingStore& store, FileSystem& files) : store_(store), files_(files) {}

    std::expected<ConsentRemovalReport, std::string> removeOtherParticipants(const UUID& meetingID,
                                                                             Timestamp now) override;
    // Deletes only the names of this run (its capture files and the ones its session id names),
    // never an earlier run's or an unattached interrupted one's; refuses when the meeting is gone.
    std::vector<std::string> discardRecording(const std::vector<AudioArtifact>& artifacts, const UUID& meetingID,
                                              Timestamp sessionStartedAt, Timestamp now) override;

    // Whether the meeting still holds anything of the call side.
    static bool canRemoveOtherParticipants(const Meeting& meeting);
    // The transcript text without the lines whose head names the call track ("System audio")
    // or one of `labels`; every other line stays, in order.
    static std::string removingOtherSideLines(std::string_view text, const std::vector<std::string>& labels);

private:
    // True when a file went, false when there was none; the failure sentence otherwise.
    std::expected<bool, std::string> deleteFile(const std::string& relativePath, const std::filesystem::path& folder);

    MeetingStore& store_;
    FileSystem& files_;
};

}  // namespace nolt
