/*
 * Turns a deletion plan into removed files, updated meetings and ledger entries. The policy run
 * and the manual request differ in how they make the plan and the reason; both hand them to apply,
 * which checks the plan against the store again. apply moves between the main loop, where the
 * store, the ledger and running_ are touched, and a worker, which gets copied paths and the file
 * system. Results come back by position, so a meeting's items, paths and results must keep the
 * same length and order.
 */
#include "app/cost/AudioRetentionRunner.h"

#include <algorithm>
#include <map>

#include "core/async/Awaitables.h"
#include "core/files/SafePath.h"
#include "core/model/AudioRetentionOverride.h"

namespace nolt {

namespace {

// The outcome for one file. The size is set when it had to be read from disk, and stays empty if
// that read failed or the plan already knew it.
struct FileResult {
    bool gone = false;
    std::optional<std::int64_t> size;
};

struct FileToDelete {
    std::string relativePath;
    // The plan knows its size: no status is read before the deletion.
    bool sized = false;
};

// Deletes the group's files in order; a file already gone counts as deleted. A stored path that
// leaves the folder, as written or through a linked folder on the way (also one swapped in while
// it is deleted), is left alone.
std::vector<FileResult> deleteFiles(FileSystem& files, const std::filesystem::path& folder,
                                    const std::vector<FileToDelete>& toDelete) {
    std::vector<FileResult> results;
    for (const FileToDelete& each : toDelete) {
        // The result is added before any check, so a rejected path still takes its place as not
        // gone and later results keep their index.
        FileResult& result = results.emplace_back();
        const std::optional<std::filesystem::path> file = SafePath::join(folder, each.relativePath);
        if (!file) continue;
        // The size has to be read now, as it cannot be once the file is removed. A failed read
        // does not stop the deletion.
        if (!each.sized) {
            const std::expected<FileStatus, FileError> status = files.linkStatus(*file);
            if (status) result.size = static_cast<std::int64_t>(status->size);
        }
        result.gone = files.removeFileInside(folder, file->lexically_relative(folder)).has_value();
    }
    return results;
}

}  // namespace

AudioRetentionRunner::AudioRetentionRunner(Services services)
    : services_(services),
      ledger_(RetentionLedger::load(services_.files, RetentionLedger::url(services_.store.root()))) {}

// The ledger is published even when the save fails, so the next save writes these entries too.
// Saving comes before the move, which empties the local copy.
void AudioRetentionRunner::persist(RetentionLedger ledger) {
    (void)ledger.save(services_.files, RetentionLedger::url(services_.store.root()), services_.loop.clock().now());
    ledger_.set(std::move(ledger));
}

Task<std::vector<RetentionLedger::Entry>> AudioRetentionRunner::runPolicy(std::unordered_set<UUID> busy,
                                                                          std::optional<std::unordered_set<UUID>> only,
                                                                          std::optional<std::string> reason) {
    // Policy and time are taken once, before the first suspension, so a setting changed while the
    // plan is being made does not mix into this pass.
    const AudioRetentionPolicy policy = services_.store.settings().get().synced.audioRetention;
    const Timestamp now = services_.loop.clock().now();
    // Stays empty for a whole-library run under another mode. Such a run still goes through apply,
    // which clears the last error, and still records its time.
    RetentionPlanner::Plan plan;
    // Tests whether a set was given, not whether it holds anything: an empty set plans over no
    // meetings, not over the whole library.
    if (only) {
        const std::vector<Meeting> chosen = meetings(*only);
        plan = RetentionPlanner::plan(chosen, policy, now, busy);
    } else if (policy.mode == AudioRetentionPolicy::Mode::deleteAfterDays) {
        // The whole library is planned on a worker, over the list's shared meetings.
        auto work = [all = services_.store.meetings().get(), policy, now, busy] {
            return RetentionPlanner::plan(all.entries(), policy, now, busy);
        };
        plan = co_await runOn(services_.workers, std::move(work));
    }
    std::string why = "policy: " + policy.summary();
    if (reason) why = *reason;
    std::vector<RetentionLedger::Entry> entries = co_await apply(std::move(plan), std::move(why));
    if (!only) {
        // The ledger is read after apply, which may have added entries; a copy taken earlier would
        // overwrite them.
        RetentionLedger ledger = ledger_.get();
        ledger.lastRunAt = services_.loop.clock().now();
        persist(std::move(ledger));
    }
    co_return entries;
}

void AudioRetentionRunner::setKeepForever(bool keep, const UUID& meetingID) {
    services_.store.modify(
        meetingID,
        [&](Meeting& meeting) {
            if (keep) {
                meeting.audioRetentionOverride = AudioRetentionOverride::keepForever;
            } else {
                meeting.audioRetentionOverride = std::nullopt;
            }
        },
        MeetingStore::SaveTiming::immediate);
}

// Returns copies, so a caller can keep them while the store changes. An id the store does not know
// is skipped.
std::vector<Meeting> AudioRetentionRunner::meetings(const std::unordered_set<UUID>& meetingIDs) const {
    std::vector<Meeting> chosen;
    for (const Meeting& meeting : services_.store.meetings().get()) {
        if (meetingIDs.contains(meeting.id)) chosen.push_back(meeting);
    }
    return chosen;
}

Task<std::vector<RetentionLedger::Entry>> AudioRetentionRunner::deleteAudio(std::unordered_set<UUID> meetingIDs,
                                                                            bool includeProtected,
                                                                            std::unordered_set<UUID> busy) {
    // The plan is made before apply waits its turn, so it can be out of date by the time it runs;
    // apply drops meetings and recordings that have gone since.
    const std::vector<Meeting> chosen = meetings(meetingIDs);
    RetentionPlanner::Plan plan = RetentionPlanner::manualPlan(chosen, includeProtected, busy);
    std::vector<RetentionLedger::Entry> entries = co_await apply(std::move(plan), "manual");
    co_return entries;
}

Task<std::vector<RetentionLedger::Entry>> AudioRetentionRunner::apply(RetentionPlanner::Plan plan, std::string reason) {
    while (running_ || services_.store.libraryOperation().get()) {
        co_await sleepFor(0.05);
    }
    // Nothing suspends between the last test of the loop and this line, so on the one main thread
    // no second pass can slip in.
    running_ = true;
    // Clears the flag on every way out, including the early return and an exception. A flag left
    // set would keep later passes waiting without end.
    struct Release {
        bool& running;
        ~Release() { running = false; }
    } release{running_};
    // A pass that finds nothing to delete leaves no error of an earlier pass behind.
    lastError_.set(std::nullopt);

    // The plan against the library as it is now, grouped by meeting in plan order.
    std::map<UUID, std::vector<RetentionPlanner::Item>> groups;
    // The map sorts by id, so this list keeps the order in which meetings first appear in the
    // plan.
    std::vector<UUID> order;
    for (const RetentionPlanner::Item& item : plan.deletions) {
        // The pass may have waited behind another one or a restore. A meeting that has left the
        // store, or a recording already marked removed, is dropped instead of being deleted and
        // logged twice.
        const Meeting* meeting = services_.store.meeting(item.meetingID);
        if (!meeting) continue;
        const auto part = std::ranges::find(meeting->audio, item.artifactID, &AudioArtifact::id);
        if (part == meeting->audio.end() || part->isRemoved()) continue;
        if (!groups.contains(item.meetingID)) order.push_back(item.meetingID);
        groups[item.meetingID].push_back(item);
    }
    std::vector<RetentionLedger::Entry> entries;
    if (order.empty()) co_return entries;

    std::vector<std::string> failed;
    for (const UUID& meetingID : order) {
        const std::vector<RetentionPlanner::Item> items = groups[meetingID];
        std::vector<FileToDelete> paths;
        for (const RetentionPlanner::Item& item : items) {
            paths.push_back({.relativePath = item.relativePath, .sized = item.byteCount.has_value()});
        }
        const std::filesystem::path folder = services_.store.repository().directory(meetingID);
        // Folder and paths are captured by value, so the worker does not touch the store or this
        // coroutine's locals.
        auto work = [&files = services_.files, folder, paths] { return deleteFiles(files, folder, paths); };
        const std::vector<FileResult> results = co_await runOn(services_.workers, std::move(work));

        std::unordered_set<UUID> gone;
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (results[index].gone) gone.insert(items[index].artifactID);
        }
        // A meeting can fail in part: with 3 items and 2 gone it is named in the error, and the 2
        // are still marked and logged below.
        if (gone.size() < items.size()) failed.push_back(items.front().meetingTitle);
        if (gone.empty()) continue;
        // One time serves the whole meeting, so a recording's removal time matches its ledger
        // entry.
        const Timestamp now = services_.loop.clock().now();
        services_.store.modify(
            meetingID,
            [&](Meeting& meeting) {
                for (AudioArtifact& part : meeting.audio) {
                    // Parts are matched by id because the meeting may have changed while the
                    // worker ran. An earlier removal time is kept.
                    if (gone.contains(part.id) && !part.removedAt) part.removedAt = now;
                }
            },
            MeetingStore::SaveTiming::immediate);
        for (std::size_t index = 0; index < items.size(); ++index) {
            const RetentionPlanner::Item& item = items[index];
            if (!gone.contains(item.artifactID)) continue;
            // The plan's size is preferred, then the one read before deletion; with neither, as
            // for a file that was already missing, the entry has no size.
            entries.push_back({.meetingID = item.meetingID,
                               .meetingTitle = item.meetingTitle,
                               .artifactID = item.artifactID,
                               .relativePath = item.relativePath,
                               .byteCount = item.byteCount ? item.byteCount : results[index].size,
                               .deletedAt = now,
                               .reason = reason});
        }
    }

    if (!failed.empty()) {
        std::string names;
        // Failures in A and B read "Could not delete some audio in A, B."
        for (const std::string& title : failed) names += (names.empty() ? "" : ", ") + title;
        lastError_.set("Could not delete some audio in " + names + ". It remains on disk.");
    }
    if (!entries.empty()) {
        // Sorting a copy leaves the returned entries in the order they were made. The sort is
        // stable, so equal relative paths from different meetings keep that order.
        std::vector<RetentionLedger::Entry> sorted = entries;
        std::ranges::stable_sort(sorted, {}, &RetentionLedger::Entry::relativePath);
        // No suspension follows this read, so no other change to the ledger can be lost between
        // the copy and its publication.
        RetentionLedger ledger = ledger_.get();
        ledger.append(sorted);
        persist(std::move(ledger));
    }
    co_return entries;
}

}  // namespace nolt
