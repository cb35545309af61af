// Checks restored copies against their recorded checksums on a thread of its own, so that the
// next file is copied while the last one is read back (from the page cache, where the copy just
// put it). At most one check is in flight: `check` first waits for the one before and hands
// back its outcome, so a bad file stops the caller within one file.
//
// Threads: one caller thread uses the object; the checks run on its own thread, which the
// destructor stops (a check in flight ends within a block) and joins. The caller's own
// cancellation is not polled there: the caller sees it and destroys the object.
#pragma once

#include "core/base/ConditionVariable.h"
#include "core/base/Mutex.h"
#include "core/base/ThreadSafety.h"
#include "core/retention/LibraryBackup.h"

#include <optional>
#include <stop_token>
#include <thread>

namespace nolt::LibraryBackup {

class StagedFileCheck {
public:
    explicit StagedFileCheck(FileSystem& files);
    ~StagedFileCheck();
    StagedFileCheck(const StagedFileCheck&) = delete;
    StagedFileCheck& operator=(const StagedFileCheck&) = delete;

    // Waits for the check in flight; when it passed, starts checking that `copy` holds exactly
    // `file`'s recorded checksum. The failure of the earlier check otherwise (nothing started).
    [[nodiscard]] Result<void> check(const Path& copy, const LibraryBackupManifest::File& file);
    // Waits for the check in flight and gives its outcome (success when there was none).
    [[nodiscard]] Result<void> finish();

private:
    struct Job {
        Path copy;
        std::string recordedPath;
        std::string sha256;
    };

    void run(std::stop_token stop);

    FileSystem& files_;
    Mutex mutex_;
    ConditionVariable changed_;
    std::optional<Job> job_ GUARDED_BY(mutex_);
    // The outcome of the last finished check, until the caller takes it.
    Result<void> outcome_ GUARDED_BY(mutex_);
    // Declared last: it starts waiting once every other member exists.
    std::jthread thread_;
};

}  // namespace nolt::LibraryBackup
