// Which of a meeting's recordings and materials have their files in the library, for the detail
// pane (what can be listened to, which material opens) and Find speakers (what it can analyse).
// The files are looked at on the workers, never on the main thread: for a meeting when it is
// first asked about and when its recordings or materials change, and again at most every
// `audioCheckInterval` while it is asked about, so a file that goes or comes on disk is
// noticed. A look still running is let end before the next starts, so a slow disk is never
// asked twice at once. Until a look ends, the answer is what the meeting's last look found
// (nothing before its first); a look whose answer differs is counted in changes(), which the
// views observe to show it. The last `keptMeetings` meetings asked about are kept, so views
// of several meetings do not look again in turn.
//
// Threads: the main thread (the loop's); the workers only read the file system, which must be
// safe from any thread. The loop, the workers, the file system and the store must outlive it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/base/Published.h"
#include "app/store/MeetingStore.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"

namespace nolt {

class MeetingFileWatch {
public:
    using Path = std::filesystem::path;

    // What a look at one meeting's files found.
    struct Found {
        // The recordings (not removed) whose files can be played: those with a saved version
        // (SavedAudioVersion: a regular file, not a symbolic link, not empty).
        std::set<UUID> recordings;
        // The materials whose files are regular files, with where each is.
        std::map<UUID, Path> materials;
        bool operator==(const Found&) const = default;
    };

    inline static constexpr double audioCheckInterval = 0.5;
    inline static constexpr std::size_t keptMeetings = 8;

    MeetingFileWatch(MainLoop& loop, ThreadPool& workers, FileSystem& files, const MeetingStore& store);
    MeetingFileWatch(const MeetingFileWatch&) = delete;
    MeetingFileWatch& operator=(const MeetingFileWatch&) = delete;

    // What the last look at the store's `meeting` found; nothing when the store holds no such
    // meeting. Starts a look when one is due; reads no file.
    Found found(const Meeting& meeting);
    // Looks at the files of the store's meeting `meetingID` now, on the workers, and keeps what
    // it found as the meeting's answer; nothing when the store holds no such meeting.
    Task<Found> look(UUID meetingID);
    // How many looks found another answer than the one before.
    const Published<std::uint64_t>& changes() const { return changes_; }

private:
    // What a look reads of a meeting: its recordings (not removed) and materials, by identifier
    // and place in its folder.
    struct Named {
        UUID id;
        std::string relativePath;
        bool operator==(const Named&) const = default;
    };
    struct Subjects {
        std::vector<Named> recordings;
        std::vector<Named> materials;
        bool operator==(const Subjects&) const = default;
    };
    struct Entry {
        // What the last look was started for, and when.
        Subjects subjects;
        Timestamp lookedAt;
        // The last look started, while it runs.
        std::optional<std::uint64_t> looking;
        // What the last look that ended found, and what it looked at.
        Found found;
        Subjects foundFor;
    };

    static Subjects subjectsOf(const Meeting& meeting);
    // What the files of `meeting` are now, looked at on the workers.
    Task<Found> lookOnWorkers(std::shared_ptr<const Meeting> meeting);
    // Runs look number `number` of the meeting and keeps what it found, unless a later look
    // was started meanwhile or the meeting is no longer kept.
    Task<Found> lookAndKeep(std::uint64_t number, std::shared_ptr<const Meeting> meeting);
    Task<void> refresh(std::uint64_t number, std::shared_ptr<const Meeting> meeting);
    // The store's own object for meeting `id`, which the workers may share; null when it holds none.
    std::shared_ptr<const Meeting> stored(const UUID& id) const;
    // The entry of `id`, made (in place of the one looked at longest ago) when there is none.
    Entry& entry(const UUID& id, Timestamp now, bool& made);
    // Marks a look of `subjects` started at `now` for `kept`; its number.
    std::uint64_t started(Entry& kept, Subjects subjects, Timestamp now);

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
