// Runs one backup or one restore of the library: marks the library busy in the store, writes
// every pending edit, runs the core's LibraryBackup off the main thread with progress handed
// back at most every 0.1 s, lets the person cancel through a shared flag, records the last
// backup and always frees the library again. A restore first stops every other writer of the
// library and awaits each, so none writes into the folder while it is replaced, then reloads
// the store from disk (also when the rollback stayed incomplete) before the writers resume:
// no stale meeting in memory is ever saved over a restored one. It shows nothing itself.
//
// Threads: the main thread (the loop's); the copying runs on the runner's own queue, which
// never touches the store. Only the cancellation flag is shared, under its lock.
#pragma once

#include "app/base/Published.h"
#include "app/store/LibraryActivity.h"
#include "app/store/LibrarySaves.h"
#include "app/store/LibraryWriter.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/base/MutexLock.h"
#include "core/base/SerialQueue.h"
#include "core/files/FileSystem.h"
#include "core/files/Trash.h"
#include "core/retention/LibraryBackup.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

class LibraryBackupRunner {
public:
    using Path = std::filesystem::path;
    using Progress = std::function<void(const LibraryBackupProgress&)>;

    // The cancel flag of one operation, shared with the background work; never reset.
    class Cancellation {
    public:
        void cancel() {
            MutexLock lock(mutex_);
            cancelled_ = true;
        }
        bool isCancelled() const {
            MutexLock lock(mutex_);
            return cancelled_;
        }

    private:
        mutable Mutex mutex_;
        bool cancelled_ GUARDED_BY(mutex_) = false;
    };

    // What the runner needs of the meeting store.
    struct Store {
        Path root;
        Published<std::optional<LibraryActivity::Operation>>& libraryOperation;
        LibrarySaves& saves;
    };

    // `files`, `trash`, the store's published operation and saves, and the writers must outlive
    // the runner.
    LibraryBackupRunner(MainLoop& loop, FileSystem& files, Trash& trash, Store store,
                        std::vector<LibraryWriter*> writers, std::optional<std::string> appVersion,
                        std::optional<std::string> appBuild);

    // Backs the library up into `destination` (the folder to become the backup). `activity`
    // is what else the app does right now; `progress` is called on the main thread.
    Task<LibraryBackup::Result<LibraryBackupManifest>> backUpInBackground(Path destination, LibraryActivity activity,
                                                                          std::shared_ptr<Cancellation> cancellation,
                                                                          Progress progress);
    // Replaces the library with the backup at `backup`; the previous library is kept aside. Until
    // restoreTold(), a launch after a kill says that the restore completed.
    Task<LibraryBackup::Result<LibraryBackup::RestoreResult>> restoreInBackground(
        Path backup, LibraryActivity activity, std::shared_ptr<Cancellation> cancellation, Progress progress);
    // The person has been told of the completed restore.
    void restoreTold();

    // Moves one file or folder during a restore; the core's move by default. Replaceable.
    LibraryBackup::Mover mover;

private:
    // Claims the library for `operation` and flushes the store, or the refusal.
    std::optional<LibraryBackupError> prepare(LibraryActivity::Operation operation, const LibraryActivity& activity);
    Task<void> stopWriters();
    void resumeWriters();
    void recordBackup(Timestamp at, const Path& destination);
    // The background work's progress function: throttled, then posted to the main thread.
    LibraryBackup::Progress throttled(Progress progress);

    MainLoop& loop_;
    FileSystem& files_;
    Trash& trash_;
    Store store_;
    std::vector<LibraryWriter*> writers_;
    std::optional<std::string> appVersion_;
    std::optional<std::string> appBuild_;
    // The background work, one operation at a time.
    SerialQueue work_;
};

}  // namespace nolt
