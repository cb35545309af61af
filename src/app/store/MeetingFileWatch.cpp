/*
 * Keeps, for a handful of meetings, the last answer about which files exist, and refreshes it by
 * numbered looks that run on the workers. found() answers at once from the kept entry and may
 * spawn a refresh; look() always starts one and waits for it. Both mark the entry through
 * started() and end in lookAndKeep(), which stores the result back on the main thread only if its
 * number is still the entry's current one. Entries are touched on the main thread alone, so they
 * need no lock.
 */
#include "app/store/MeetingFileWatch.h"

#include <algorithm>

#include "app/store/SavedAudioVersion.h"
#include "core/async/Awaitables.h"

namespace nolt {

namespace {

template <class Item>
bool among(const std::vector<Item>& items, const Item& item) {
    return std::ranges::find(items, item) != items.end();
}

}  // namespace

MeetingFileWatch::MeetingFileWatch(MainLoop& loop, ThreadPool& workers, FileSystem& files, const MeetingStore& store)
    : loop_(loop), workers_(workers), files_(files), store_(store), scope_(loop) {}

// Order matters when two Subjects are compared, so a mere reordering of recordings or materials
// also counts as a change.
MeetingFileWatch::Subjects MeetingFileWatch::subjectsOf(const Meeting& meeting) {
    Subjects subjects;
    for (const AudioArtifact& recording : meeting.availableAudio()) {
        subjects.recordings.push_back({recording.id, recording.relativePath});
    }
    for (const MeetingAttachment& material : meeting.attachments) {
        subjects.materials.push_back({material.id, material.relativePath});
    }
    return subjects;
}

// Sharing ownership lets a look go on reading this meeting even if the store replaces it
// meanwhile.
std::shared_ptr<const Meeting> MeetingFileWatch::stored(const UUID& id) const {
    const MeetingList& meetings = store_.meetings().get();
    const std::optional<std::size_t> index = meetings.indexOf(id);
    return index ? meetings.entries()[*index] : nullptr;
}

// Makes room before inserting, so there are never more than `keptMeetings` entries and the new one
// cannot be the one dropped. A look still running for a dropped meeting finds no entry with its
// number later, and its result is not kept.
MeetingFileWatch::Entry& MeetingFileWatch::entry(const UUID& id, Timestamp now, bool& made) {
    const auto found = entries_.find(id);
    made = found == entries_.end();
    if (!made) return found->second;
    if (entries_.size() >= keptMeetings) {
        entries_.erase(std::ranges::min_element(
            entries_, {}, [](const auto& kept) { return kept.second.lookedAt.secondsSinceReferenceDate(); }));
    }
    return entries_.emplace(id, Entry{.lookedAt = now}).first->second;
}

// Numbers run across all meetings and are not reused, so an entry dropped and made again cannot
// accept the result of a look from its earlier life. Overwriting `looking` is what makes an
// earlier look of the same meeting outdated. The returned number must go to lookAndKeep(), which
// clears the mark.
std::uint64_t MeetingFileWatch::started(Entry& kept, Subjects subjects, Timestamp now) {
    kept.subjects = std::move(subjects);
    kept.lookedAt = now;
    kept.looking = ++lastLook_;
    return lastLook_;
}

MeetingFileWatch::Found MeetingFileWatch::found(const Meeting& meeting) {
    std::shared_ptr<const Meeting> shared = stored(meeting.id);
    if (!shared) return {};
    Subjects wanted = subjectsOf(*shared);
    const Timestamp now = loop_.clock().now();
    bool made = false;
    Entry& kept = entry(meeting.id, now, made);
    // What the last look found of what the meeting still holds: a recording removed since is
    // not offered while the next look runs.
    Found answer;
    // Identifier and path must both still match: a recording whose file was moved within the
    // folder is left out until a look has seen the new place.
    for (const UUID& id : kept.found.recordings) {
        const auto named = std::ranges::find(kept.foundFor.recordings, id, &Named::id);
        if (named != kept.foundFor.recordings.end() && among(wanted.recordings, *named)) answer.recordings.insert(id);
    }
    for (const auto& [id, file] : kept.found.materials) {
        const auto named = std::ranges::find(kept.foundFor.materials, id, &Named::id);
        if (named != kept.foundFor.materials.end() && among(wanted.materials, *named))
            answer.materials.emplace(id, file);
    }
    // A clock that went backwards leaves the last look fresh.
    const bool due = !kept.looking &&
                     now.secondsSinceReferenceDate() - kept.lookedAt.secondsSinceReferenceDate() >= audioCheckInterval;
    // A look started at 10.0 s is not repeated at 10.3 but is at 10.5, provided it has ended; the
    // interval counts from its start. A new entry or changed subjects do not wait, and the look
    // then running is superseded. started() marks the entry before the task is spawned, so asking
    // again right away starts no second look.
    if (made || kept.subjects != wanted || due) {
        scope_.spawn(refresh(started(kept, std::move(wanted), now), std::move(shared)));
    }
    return answer;
}

// The job holds its own copy of the root path and a share in the meeting; only the file system is
// used by reference.
Task<MeetingFileWatch::Found> MeetingFileWatch::lookOnWorkers(std::shared_ptr<const Meeting> meeting) {
    // The library's paths read on the workers by a reader of its own: the store may be gone
    // before they finish. A named job: g++ 12 destroys a capturing temporary inside a co_await
    // expression twice.
    auto job = [&files = files_, root = store_.root(), meeting = std::move(meeting)] {
        const MeetingRepository library(root, files);
        Found found;
        for (const AudioArtifact& recording : meeting->availableAudio()) {
            const std::optional<Path> file = library.audioURL(*meeting, recording);
            if (file && SavedAudioVersion::of(files, *file)) found.recordings.insert(recording.id);
        }
        for (const MeetingAttachment& material : meeting->attachments) {
            const std::optional<Path> file = library.attachmentURL(*meeting, material);
            if (!file) continue;
            const std::expected<FileStatus, FileError> status = files.status(*file);
            if (status && status->isRegular()) found.materials.emplace(material.id, *file);
        }
        return found;
    };
    Found found = co_await runOn(workers_, std::move(job));
    co_return found;
}

Task<MeetingFileWatch::Found> MeetingFileWatch::lookAndKeep(std::uint64_t number,
                                                            std::shared_ptr<const Meeting> meeting) {
    const UUID meetingID = meeting->id;
    // Taken before the meeting is moved away, and kept beside the result so that found() can tell
    // what the answer was about.
    Subjects subjects = subjectsOf(*meeting);
    Found found = co_await lookOnWorkers(std::move(meeting));
    // Looked up again, not held across the wait, because other calls may have dropped or remade
    // the entry meanwhile. A superseded look still returns what it saw to its own caller.
    const auto kept = entries_.find(meetingID);
    // A later look, or a meeting no longer kept, has the say.
    if (kept == entries_.end() || kept->second.looking != number) co_return found;
    Entry& entry = kept->second;
    // Cleared even when the answer is unchanged; otherwise the interval would never make this
    // meeting due again.
    entry.looking.reset();
    // An answer read against other recordings or materials than before reads anew too.
    if (found == entry.found && subjects == entry.foundFor) co_return found;
    // The entry is brought up to date before the counter moves, so a view that reacts to the
    // change by calling found() gets the new answer.
    entry.found = found;
    entry.foundFor = std::move(subjects);
    changes_.set(changes_.get() + 1);
    co_return found;
}

Task<void> MeetingFileWatch::refresh(std::uint64_t number, std::shared_ptr<const Meeting> meeting) {
    (void)co_await lookAndKeep(number, std::move(meeting));
}

// Looks regardless of the interval and of a look already running, whose result will then not be
// kept.
Task<MeetingFileWatch::Found> MeetingFileWatch::look(UUID meetingID) {
    std::shared_ptr<const Meeting> meeting = stored(meetingID);
    if (!meeting) co_return Found();
    bool made = false;
    const Timestamp now = loop_.clock().now();
    // Must come before the meeting is moved into lookAndKeep(), since the subjects are read from
    // it here.
    const std::uint64_t number = started(entry(meetingID, now, made), subjectsOf(*meeting), now);
    Found found = co_await lookAndKeep(number, std::move(meeting));
    co_return found;
}

}  // namespace nolt
