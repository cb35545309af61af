/*
 * Hashes one copied file at a time on a worker thread while the caller goes on. The optional job_
 * is the whole handshake: the caller fills it, the worker empties it after storing outcome_, and
 * both sides wait on the same condition variable. Since check reports the result of the file
 * before, finish must be called after the last one.
 */
#include "core/retention/StagedFileCheck.h"

#include "core/base/MutexLock.h"
#include "core/base/ThreadStart.h"

#include <utility>

namespace nolt::LibraryBackup {

StagedFileCheck::StagedFileCheck(FileSystem& files)
    : files_(files), thread_([this](std::stop_token stop) {
          ThreadStart::run();
          run(std::move(stop));
      }) {}

StagedFileCheck::~StagedFileCheck() {
    thread_.request_stop();
    thread_.join();
}

Result<void> StagedFileCheck::check(const Path& copy, const LibraryBackupManifest::File& file) {
    MutexLock lock(mutex_);
    while (job_) changed_.wait(lock);
    // Taking the outcome leaves success behind, so a failure is reported once and does not colour
    // later calls.
    Result<void> earlier = std::exchange(outcome_, Result<void>());
    if (!earlier) return earlier;
    job_ = Job{copy, file.path, file.sha256};
    lock.unlock();
    changed_.notify_all();
    return {};
}

Result<void> StagedFileCheck::finish() {
    MutexLock lock(mutex_);
    while (job_) changed_.wait(lock);
    return std::exchange(outcome_, Result<void>());
}

void StagedFileCheck::run(std::stop_token stop) {
    // A stop wakes the wait below; taking the lock first means it cannot slip in between the
    // wait's check and its sleep.
    std::stop_callback wake(stop, [this] {
        MutexLock lock(mutex_);
        changed_.notify_all();
    });
    const IsCancelled stopped = [&] { return stop.stop_requested(); };
    while (true) {
        Job job;
        {
            MutexLock lock(mutex_);
            while (!job_ && !stop.stop_requested()) changed_.wait(lock);
            // A job already handed over is still taken after a stop; the hash is given the stop
            // test so that it can end early.
            if (!job_) return;
            // Copied, not moved out: job_ stays set while hashing, and that is what keeps check
            // and finish waiting.
            job = *job_;
        }
        Result<void> outcome;
        auto digest = sha256(files_, job.copy, stopped);
        if (!digest) {
            outcome = std::unexpected(digest.error());
        } else if (*digest != job.sha256) {
            outcome =
                std::unexpected(LibraryBackupError::withPath(LibraryBackupError::Kind::hashMismatch, job.recordedPath));
        }
        {
            MutexLock lock(mutex_);
            // Stored under the same lock that clears job_, so a woken caller cannot see an empty
            // slot with an old outcome.
            outcome_ = std::move(outcome);
            job_.reset();
        }
        changed_.notify_all();
    }
}

}  // namespace nolt::LibraryBackup
