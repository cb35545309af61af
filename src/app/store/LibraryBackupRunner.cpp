/*
 * Wraps the synchronous backup and restore of `LibraryBackup` in coroutines that run the copying
 * on a work queue. `store_.libraryOperation` is the gate: `prepare` tests and sets it, and each
 * coroutine clears it after its job, once the follow-up work is done. A restore also stops the
 * library's writers around the job and reloads the store when the folder has changed.
 */
#include "app/store/LibraryBackupRunner.h"

#include "app/store/BackupProgressThrottle.h"
#include "core/async/Awaitables.h"
#include "core/retention/LibraryBackupStatus.h"

namespace nolt {

LibraryBackupRunner::LibraryBackupRunner(MainLoop& loop, FileSystem& files, Trash& trash, Store store,
                                         std::vector<LibraryWriter*> writers, std::optional<std::string> appVersion,
                                         std::optional<std::string> appBuild)
    : mover(LibraryBackup::moveItem(files)), loop_(loop), files_(files), trash_(trash), store_(std::move(store)),
      writers_(std::move(writers)), appVersion_(std::move(appVersion)), appBuild_(std::move(appBuild)),
      work_("app.nolt.Nolt.library-backup") {}

// No await separates the test from the set, so two commands on the loop's thread cannot both pass.
// An error means that the gate was not taken, and the caller returns without clearing it; an empty
// result means that the caller must clear it.
std::optional<LibraryBackupError> LibraryBackupRunner::prepare(LibraryActivity::Operation operation,
                                                               const LibraryActivity& activity) {
    if (store_.libraryOperation.get()) return LibraryBackupError::busy("A backup or restore is already running.");
    if (std::optional<std::string> refusal = activity.refusal(operation)) {
        return LibraryBackupError::busy(std::move(*refusal));
    }
    store_.libraryOperation.set(operation);
    // Every coalesced edit is on disk before the copying reads the folder.
    store_.saves.flushPendingSaves();
    return std::nullopt;
}

// Each stop is awaited before the next begins, so the restore starts only when all of them have
// completed. `resumeWriters` is the counterpart and has to follow on success and failure alike.
Task<void> LibraryBackupRunner::stopWriters() {
    for (LibraryWriter* writer : writers_) {
        co_await writer->stop();
    }
}

void LibraryBackupRunner::resumeWriters() {
    for (LibraryWriter* writer : writers_) writer->resume();
}

void LibraryBackupRunner::recordBackup(Timestamp at, const Path& destination) {
    const LibraryBackupStatus status{at, destination.string()};
    // A status that cannot be written does not undo a good backup.
    (void)status.save(files_, store_.root);
}

// The throttle is shared, so copies of the returned callback count as one stream of reports. The
// callback runs within the job and only posts to the loop, where `progress` is then called. With
// an empty `progress`, reports are dropped before the throttle is asked.
LibraryBackup::Progress LibraryBackupRunner::throttled(Progress progress) {
    auto throttle = std::make_shared<BackupProgressThrottle>();
    return [throttle, &loop = loop_, progress = std::move(progress)](const LibraryBackupProgress& report) {
        if (!progress || !throttle->admit(report, loop.clock().monotonicSeconds())) return;
        loop.post([progress, report] { progress(report); });
    };
}

Task<LibraryBackup::Result<LibraryBackupManifest>> LibraryBackupRunner::backUpInBackground(
    Path destination, LibraryActivity activity, std::shared_ptr<Cancellation> cancellation, Progress progress) {
    if (std::optional<LibraryBackupError> refused = prepare(LibraryActivity::Operation::backup, activity)) {
        co_return std::unexpected(std::move(*refused));
    }
    // Taken once, so the request and the recorded status carry the same time, that of the start,
    // however long the copying takes.
    const Timestamp now = loop_.clock().now();
    LibraryBackup::CreateRequest request{store_.root,
                                         destination,
                                         appVersion_,
                                         appBuild_,
                                         now,
                                         [cancellation] { return cancellation->isCancelled(); },
                                         throttled(std::move(progress))};
    auto job = [&files = files_, &trash = trash_, request = std::move(request)] {
        return LibraryBackup::create(files, trash, request);
    };
    LibraryBackup::Result<LibraryBackupManifest> manifest = co_await runOn(work_, std::move(job));
    // Written before the result is returned, because the controller reloads the status from disk
    // as soon as it has a manifest.
    if (manifest) recordBackup(now, destination);
    store_.libraryOperation.set(std::nullopt);
    co_return manifest;
}

Task<LibraryBackup::Result<LibraryBackup::RestoreResult>> LibraryBackupRunner::restoreInBackground(
    Path backup, LibraryActivity activity, std::shared_ptr<Cancellation> cancellation, Progress progress) {
    if (std::optional<LibraryBackupError> refused = prepare(LibraryActivity::Operation::restore, activity)) {
        co_return std::unexpected(std::move(*refused));
    }
    // Comes after `prepare`, so a refused restore never stops the writers.
    co_await stopWriters();
    LibraryBackup::RestoreRequest request;
    request.backup = std::move(backup);
    request.into = store_.root;
    request.now = loop_.clock().now();
    request.isCancelled = [cancellation] { return cancellation->isCancelled(); };
    request.progress = throttled(std::move(progress));
    request.mover = mover;
    // Leaves the record of a completed restore in place until `restoreTold` removes it.
    request.keepsRecordUntilTold = true;
    auto job = [&files = files_, request = std::move(request)] { return LibraryBackup::restore(files, request); };
    LibraryBackup::Result<LibraryBackup::RestoreResult> restored = co_await runOn(work_, std::move(job));
    // The folder differs from what the store holds after a restore, and after a rollback that
    // could not put everything back; every other failure leaves the library as it was.
    const bool changed = restored || restored.error().kind == LibraryBackupError::Kind::rollbackIncomplete;
    // The reload comes before the writers resume and the gate opens, so neither goes on from the
    // store's old contents. After a cancelled restore `changed` is false: nothing is reloaded, but
    // the writers still resume.
    if (changed) store_.saves.reload();
    resumeWriters();
    store_.libraryOperation.set(std::nullopt);
    co_return restored;
}

void LibraryBackupRunner::restoreTold() { LibraryBackup::forgetCompletedRestore(files_, store_.root); }

}  // namespace nolt
