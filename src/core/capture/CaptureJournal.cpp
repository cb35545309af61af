/*
 * Carries journal entries from the producer to the disk. append() adds an entry to a locked list
 * and wakes the serial queue, where drain() takes the whole list and, entry by entry, writes,
 * syncs if asked and runs the completion. The open file and the time of the last sync belong to
 * that queue and need no lock; the statistics have their own, since stats() reads them from other
 * threads.
 */
#include "core/capture/CaptureJournal.h"

#include <algorithm>
#include <system_error>

#include "core/base/BundleIdentifier.h"
#include "core/capture/CaptureDefaults.h"

namespace nolt {

namespace {

// Error number 0 means there is no system error to describe, so the error's own message is used.
std::string systemText(const FileError& error) {
    if (error.errorNumber == 0) return error.message();
    return std::system_category().message(error.errorNumber);
}

}  // namespace

CaptureJournal::CaptureJournal(FileSystem& files, const Clock& clock, const std::filesystem::path& directory,
                               double syncInterval)
    : files_(files), clock_(clock), directory_(directory), url_(url(directory)), syncInterval_(syncInterval),
      queue_(BundleIdentifier::followedBy(CaptureDefaults::CaptureJournal::queueLabelSuffix),
             SerialQueue::Priority::utility) {}

CaptureJournal::~CaptureJournal() = default;

std::filesystem::path CaptureJournal::url(const std::filesystem::path& directory) { return directory / filename; }

void CaptureJournal::append(CaptureJournalEntry entry, bool sync, bool force,
                            std::vector<std::filesystem::path> audioFiles, Completion then) {
    bool first;
    {
        MutexLock lock(pendingLock_);
        first = pending_.empty();
        pending_.push_back(Work{std::move(entry), sync, force, std::move(audioFiles), std::move(then)});
    }
    // A list that was not empty already has a drain submitted or about to be. Three quick appends
    // to an idle journal can thus cost one drain.
    if (first) queue_.async([this] { drain(); });
}

void CaptureJournal::drain() {
    std::deque<Work> taken;
    {
        MutexLock lock(pendingLock_);
        // The swap keeps the lock short, so producers do not wait for the disk. An entry added
        // from now on finds an empty list and submits a drain of its own.
        taken.swap(pending_);
    }
    for (Work& work : taken) {
        write(work.entry);
        if (work.sync) syncCheck(work.force, work.audioFiles);
        // Runs without pendingLock_ held, so a completion may itself append.
        if (work.then) work.then();
    }
}

// Each of these drains on the queue too: another producer's append may sit in the list while
// its drain has not been submitted yet.
void CaptureJournal::flush() {
    queue_.sync([this] { drain(); });
}

void CaptureJournal::close() {
    queue_.sync([this] {
        drain();
        syncCheck(true, {});
        closeFile();
    });
}

void CaptureJournal::abandon() {
    queue_.sync([this] {
        drain();
        closeFile();
    });
}

CaptureJournal::Stats CaptureJournal::stats() const {
    MutexLock lock(statsLock_);
    return stats_;
}

void CaptureJournal::recordFailedWrite(std::string text, double started) {
    const double elapsed = clock_.monotonicSeconds() - started;
    updateStats([&](Stats& stats) {
        ++stats.failedWrites;
        stats.lastError = std::move(text);
        stats.writeSeconds += elapsed;
    });
}

void CaptureJournal::recordFailedSync(std::string text) {
    updateStats([&](Stats& stats) {
        ++stats.failedSyncs;
        stats.lastError = std::move(text);
    });
}

// The file is opened by the first entry that needs it. If that fails, the entry is counted as
// failed and file_ stays empty, so the next entry tries again.
void CaptureJournal::write(const CaptureJournalEntry& entry) {
    const double started = clock_.monotonicSeconds();
    if (!file_) {
        // The open below decides whether the folder is usable; a folder made but not synced
        // may vanish in a power loss with the journal in it.
        if (std::expected<void, FileError> made = files_.createFolderDurably(directory_);
            !made && made.error().operation == FileOperation::syncFolder) {
            recordFailedSync(systemText(made.error()));
        }
        // Must be asked before the open, which may create the file.
        const bool existed = files_.exists(url_);
        std::expected<std::unique_ptr<WritableFile>, FileError> opened = files_.openForAppending(url_);
        if (!opened) return recordFailedWrite(systemText(opened.error()), started);
        file_ = std::move(*opened);
        // The new name must survive a power loss as the lines in it do.
        if (!existed) {
            if (std::expected<void, FileError> synced = files_.syncFolder(directory_); !synced) {
                recordFailedSync(systemText(synced.error()));
            }
        }
    }
    std::expected<std::string, JSONError> line = entry.line();
    if (!line) return recordFailedWrite("could not encode entry", started);
    if (std::expected<void, FileError> appended = file_->append(*line); !appended) {
        return recordFailedWrite(appended.error().bytesWritten > 0 ? "short write" : systemText(appended.error()),
                                 started);
    }
    const double elapsed = clock_.monotonicSeconds() - started;
    updateStats([&](Stats& stats) {
        ++stats.entries;
        stats.bytes += static_cast<std::int64_t>(line->size());
        stats.writeSeconds += elapsed;
    });
}

void CaptureJournal::syncCheck(bool force, const std::vector<std::filesystem::path>& audioFiles) {
    const double now = clock_.monotonicSeconds();
    // With an interval of 5 and a pass at 100, a request at 103 is skipped and one at 105 runs. A
    // skipped request's audio files are not remembered; a later pass covers them only if it names
    // them.
    if (!force && lastSync_ && now - *lastSync_ < syncInterval_) return;
    // Set before syncing and kept if a sync fails, so the interval runs from the start of a pass
    // and a failing disk is not tried more often.
    lastSync_ = now;
    if (file_) {
        if (std::expected<void, FileError> synced = file_->sync(); !synced)
            recordFailedSync(systemText(synced.error()));
    }
    for (const std::filesystem::path& audio : audioFiles) {
        // A file that is not there is skipped; one that is there and does not sync may lose data.
        if (!files_.exists(audio)) continue;
        if (std::expected<void, FileError> synced = files_.syncFile(audio); !synced) {
            recordFailedSync(systemText(synced.error()));
        }
    }
    const double elapsed = clock_.monotonicSeconds() - now;
    updateStats([&](Stats& stats) {
        ++stats.syncs;
        stats.syncSeconds += elapsed;
        stats.maxSyncSeconds = std::max(stats.maxSyncSeconds, elapsed);
    });
}

void CaptureJournal::closeFile() {
    if (!file_) return;
    if (std::expected<void, FileError> closed = file_->close(); !closed) {
        updateStats([&](Stats& stats) { stats.lastError = systemText(closed.error()); });
    }
    // Dropped even when closing failed, so a later entry opens the journal afresh.
    file_.reset();
}

}  // namespace nolt
