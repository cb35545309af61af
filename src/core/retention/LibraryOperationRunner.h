// Runs the library operations that must have the library folder to themselves, backup and
// restore, one at a time, and refuses one while other library work runs. The app's lock of
// its other writers (coalesced saves, the retention runner, the request applier, ...) plugs in
// as `otherWork`: it returns the refusal sentence while something else writes the library,
// nothing when the library is free. While an operation runs, `current()` names it, so those
// writers can hold back.
//
// Thread-safe: any thread may ask `current()` while another runs an operation.
#pragma once

#include "core/files/FileSystem.h"
#include "core/files/Trash.h"
#include "core/retention/LibraryBackup.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace nolt {

class LibraryOperationRunner {
public:
    enum class Operation { backup, restore };
    using OtherWork = std::function<std::optional<std::string>()>;

    explicit LibraryOperationRunner(OtherWork otherWork = {});

    // The operation running now, if any.
    std::optional<Operation> current() const;

    [[nodiscard]] LibraryBackup::Result<LibraryBackupManifest> backup(FileSystem& files, Trash& trash,
                                                                      const LibraryBackup::CreateRequest& request);
    [[nodiscard]] LibraryBackup::Result<LibraryBackup::RestoreResult> restore(
        FileSystem& files, const LibraryBackup::RestoreRequest& request);

private:
    // Claims the library for `operation`, or the busy error to report.
    std::optional<LibraryBackupError> claim(Operation operation);
    void release();

    OtherWork otherWork_;
    // -1 while idle, else the running Operation.
    std::atomic<int> running_{-1};
};

}  // namespace nolt
