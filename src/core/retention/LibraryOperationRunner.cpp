/*
 * Runs backup and restore through one atomic slot, so that at most one of them is under way per
 * runner. Each operation claims the slot, hands the work to LibraryBackup and frees the slot
 * before returning the result. A refused claim leaves LibraryBackup uncalled and reaches the
 * caller as a busy error in the same Result.
 */
#include "core/retention/LibraryOperationRunner.h"

#include <utility>

namespace nolt {

namespace {

std::string refusal(LibraryOperationRunner::Operation running) {
    return running == LibraryOperationRunner::Operation::backup
               ? "Nolt is backing up your library. Wait until the backup finishes, then try again."
               : "Nolt is restoring your library. Wait until the restore finishes, then try again.";
}

}  // namespace

LibraryOperationRunner::LibraryOperationRunner(OtherWork otherWork) : otherWork_(std::move(otherWork)) {}

std::optional<LibraryOperationRunner::Operation> LibraryOperationRunner::current() const {
    int running = running_.load();
    if (running < 0) return std::nullopt;
    return static_cast<Operation>(running);
}

std::optional<LibraryBackupError> LibraryOperationRunner::claim(Operation operation) {
    int idle = -1;
    // On failure the exchange writes the value it found into `idle`, so the sentence names the
    // operation that holds the slot: with a backup running, `idle` turns from -1 to 0.
    if (!running_.compare_exchange_strong(idle, static_cast<int>(operation))) {
        return LibraryBackupError::busy(refusal(static_cast<Operation>(idle)));
    }
    // Asked only once the slot is taken, so a writer that checks `current()` meanwhile already
    // sees the operation; asking first would leave a gap for it to start in.
    if (otherWork_) {
        if (std::optional<std::string> sentence = otherWork_()) {
            release();
            return LibraryBackupError::busy(std::move(*sentence));
        }
    }
    return std::nullopt;
}

void LibraryOperationRunner::release() { running_.store(-1); }

LibraryBackup::Result<LibraryBackupManifest> LibraryOperationRunner::backup(
    FileSystem& files, Trash& trash, const LibraryBackup::CreateRequest& request) {
    if (auto refused = claim(Operation::backup)) return std::unexpected(std::move(*refused));
    auto result = LibraryBackup::create(files, trash, request);
    release();
    return result;
}

LibraryBackup::Result<LibraryBackup::RestoreResult> LibraryOperationRunner::restore(
    FileSystem& files, const LibraryBackup::RestoreRequest& request) {
    if (auto refused = claim(Operation::restore)) return std::unexpected(std::move(*refused));
    auto result = LibraryBackup::restore(files, request);
    release();
    return result;
}

}  // namespace nolt
