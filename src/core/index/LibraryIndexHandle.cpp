/*
 * Opens an index lazily, brings it up to date on a clock and deletes the private file it may have
 * made. fresh() holds the mutex while openLocked() supplies index_ and while sync() runs, then
 * hands out a shared pointer that callers go on using after the lock is released. openLocked()
 * records the temporary file in fallback_ only once it has opened, and the destructor cleans up
 * from that path.
 */
#include "core/index/LibraryIndexHandle.h"

#include "core/base/MutexLock.h"
#include "core/base/SystemClock.h"
#include "core/index/IndexDefaults.h"

#include <fmt/format.h>

#include <unistd.h>

namespace nolt {

namespace {

// The index file, the companions SQLite may have made beside it, and its session file.
void removeIndexFiles(FileSystem& files, const std::filesystem::path& file) {
    // A companion that was never made must not stop the loop, so each result is dropped.
    for (const char* suffix : {"", "-wal", "-shm", "-journal", "-session"}) {
        (void)files.removeFile(file.string() + suffix);
    }
}

}  // namespace

LibraryIndexHandle::LibraryIndexHandle(LibraryReader reader, double syncInterval, std::shared_ptr<const Clock> clock,
                                       std::shared_ptr<const ClaimVerifier> verifier, bool repairShared)
    : reader_(std::move(reader)), clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()),
      verifier_(std::move(verifier)), repairShared_(repairShared), syncInterval_(syncInterval),
      lastSync_(IndexDefaults::LibraryIndexHandle::lastSync) {}

LibraryIndexHandle::~LibraryIndexHandle() {
    MutexLock lock(mutex_);
    removeFallback();
}

void LibraryIndexHandle::removeFallback() {
    // The handle lets go of the index before the files under it are deleted.
    index_.reset();
    if (fallback_) {
        removeIndexFiles(reader_.files(), *fallback_);
        fallback_.reset();
    }
}

LibraryIndex::Result<std::shared_ptr<LibraryIndex>> LibraryIndexHandle::openLocked() {
    const std::filesystem::path fallback = std::filesystem::temp_directory_path() /
                                           fmt::format("nolt-index-{}-{}.sqlite", getpid(), UUID::random().text());
    if (reader_.files().exists(reader_.root() / "meetings")) {
        LibraryIndex::Result<std::unique_ptr<LibraryIndex>> own =
            LibraryIndex::open(reader_, std::nullopt, repairShared_, verifier_);
        if (own) {
            return std::shared_ptr<LibraryIndex>(std::move(*own));
        }
    }
    // Repair is on here whatever repairShared_ says, because the file was named for this handle
    // alone.
    LibraryIndex::Result<std::unique_ptr<LibraryIndex>> opened = LibraryIndex::open(reader_, fallback, true, verifier_);
    if (!opened) {
        // fallback_ is not set yet, so the destructor would not find what a failed opening left
        // behind.
        removeIndexFiles(reader_.files(), fallback);
        return std::unexpected(opened.error());
    }
    fallback_ = fallback;
    return std::shared_ptr<LibraryIndex>(std::move(*opened));
}

LibraryIndex::Result<std::shared_ptr<LibraryIndex>> LibraryIndexHandle::fresh() {
    MutexLock lock(mutex_);
    if (!index_) {
        LibraryIndex::Result<std::shared_ptr<LibraryIndex>> opened = openLocked();
        if (!opened) {
            return opened;
        }
        index_ = std::move(*opened);
    }
    // With an interval of 5 and a last synchronisation at 100, a call at 104 skips this and one at
    // 105 synchronises.
    if (clock_->now() - lastSync_ >= syncInterval_) {
        if (LibraryIndex::Result<LibraryIndex::SyncReport> report = index_->sync(); !report) {
            return std::unexpected(report.error());
        }
        // The clock is read again, so the interval counts from the end of the synchronisation.
        lastSync_ = clock_->now();
    }
    return index_;
}

void LibraryIndexHandle::invalidate() {
    MutexLock lock(mutex_);
    lastSync_ = IndexDefaults::LibraryIndexHandle::lastSync;
}

double LibraryIndexHandle::syncInterval() const {
    MutexLock lock(mutex_);
    return syncInterval_;
}

void LibraryIndexHandle::setSyncInterval(double seconds) {
    MutexLock lock(mutex_);
    syncInterval_ = seconds;
}

std::optional<std::filesystem::path> LibraryIndexHandle::fallbackFile() const {
    MutexLock lock(mutex_);
    return fallback_;
}

}  // namespace nolt
