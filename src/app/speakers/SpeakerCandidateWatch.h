// Which recordings of a meeting Find speakers can analyse: those the rule takes (not removed,
// and not the microphone of a call on this computer, which holds only the person's own voice)
// whose files are in the meeting's folder. The rule is read on the caller's thread; the files
// are looked at on the workers, never on the main thread: for a meeting when it is first asked
// about and when its recordings change, and again at most every `recheckSeconds` while it is
// asked about, so a file that goes or comes on disk is noticed. Until a look ends, the answer
// is what the meeting's last look found (nothing before its first); a look whose answer
// differs is counted in changes(). The last `keptMeetings` meetings asked about are kept, so
// views of several meetings do not look again in turn.
//
// Threads: the main thread (the loop's); the workers only read the file system, which must be
// safe from any thread. The loop, the workers, the file system and the store must outlive it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/base/Published.h"
#include "app/store/MeetingRenderCache.h"
#include "app/store/MeetingStore.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"

namespace nolt {

class SpeakerCandidateWatch {
public:
    // As often as the detail pane looks at its recordings' files.
    inline static constexpr double recheckSeconds = MeetingRenderCache::audioCheckInterval;
    inline static constexpr std::size_t keptMeetings = 8;

    SpeakerCandidateWatch(MainLoop& loop, ThreadPool& workers, FileSystem& files, const MeetingStore& store);
    SpeakerCandidateWatch(const SpeakerCandidateWatch&) = delete;
    SpeakerCandidateWatch& operator=(const SpeakerCandidateWatch&) = delete;

    // The candidates of the store's `meeting`, in stored order, as its last look found them;
    // starts a look when one is due.
    std::vector<AudioArtifact> candidates(const Meeting& meeting);
    // Looks at the files of the store's meeting `meetingID` now, on the workers: its candidates,
    // in stored order; none when the store holds no such meeting.
    Task<std::vector<AudioArtifact>> look(UUID meetingID);
    // How many looks found another answer than the one before.
    const Published<std::uint64_t>& changes() const { return changes_; }

private:
    struct Entry {
        // What the last look was started for, and when.
        std::vector<AudioArtifact> eligible;
        Timestamp lookedAt;
        // The last look started, while it runs.
        std::optional<std::uint64_t> looking;
        std::set<UUID> found;
    };

    // The identifiers of `eligible` whose files are there, looked at on the workers.
    Task<std::set<UUID>> presentOnWorkers(std::shared_ptr<const Meeting> meeting, std::vector<AudioArtifact> eligible);
    Task<void> refresh(UUID meetingID, std::uint64_t number, std::shared_ptr<const Meeting> meeting,
                       std::vector<AudioArtifact> eligible);
    // The store's own object for meeting `id`, which the workers may share; null when it holds none.
    std::shared_ptr<const Meeting> stored(const UUID& id) const;
    // The entry of `id`, made (in place of the one looked at longest ago) when there is none.
    Entry& entry(const UUID& id, Timestamp now, bool& made);

    MainLoop& loop_;
    ThreadPool& workers_;
    FileSystem& files_;
    const MeetingStore& store_;
    std::map<UUID, Entry> entries_;
    std::uint64_t lastLook_ = 0;
    Published<std::uint64_t> changes_{0};
    // Last: its tasks use everything above.
    TaskScope scope_;
};

}  // namespace nolt
