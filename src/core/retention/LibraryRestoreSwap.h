// The swap at the heart of a restore: the library's content goes into the safety copy, the
// staged backup comes in, and on failure everything goes back. Each phase is recorded in the
// restore's journal before it starts and made durable before the next is recorded, so the swap
// can be taken up again from the journal alone after the process died: by the restore itself
// and by the launch that finds the journal (LibraryBackup::recoverInterruptedWork).
//
// What is where is read from the disk, not remembered: the library's movable content (what
// does not stay on this machine) is the previous content while moving aside and the restored
// content once everything was moved aside (besides what this process moved in, which it also
// remembers). Links are moved as links, never entered. Nothing
// is deleted but the staged copies; a restored item that cannot go back into the staging
// folder is removed, since it is a copy.
//
// Synchronous, on the caller's thread; nothing else may write the library meanwhile.
#pragma once

#include "core/retention/LibraryBackup.h"
#include "core/retention/LibraryRestoreJournal.h"

#include <string>
#include <vector>

namespace nolt::LibraryBackup {

class RestoreSwap {
public:
    // `mover` must outlive the swap. `library` is absolute and normal; the journal names the
    // staging folder and safety copy beside it.
    RestoreSwap(FileSystem& files, const Mover& mover, Path library, LibraryRestoreJournal journal);

    // Runs the swap from the journal's step to its end, recording each phase. A failure leaves
    // the journal at the step it reached, for rollBack.
    [[nodiscard]] Result<void> complete();
    // Takes back what the swap did from the journal's step on, `cause` being why: the restored
    // content returns to the staging folder, then the previous content to the library. `cause`
    // when everything came back (the safety copy is then removed), else rollbackIncomplete
    // naming the safety copy.
    LibraryBackupError rollBack(const LibraryBackupError& cause);
    // Removes the journal and the staging folder once the swap or its rollback has ended.
    void finish();
    // After a complete swap, for a caller that tells the person: the journal says the restore
    // completed, and the staging folder goes.
    void finishCompleted();

    const Path& safetyCopy() const { return safety_; }
    const Path& staging() const { return staging_; }
    const LibraryRestoreJournal& journal() const { return journal_; }

private:
    [[nodiscard]] Result<void> record(LibraryRestoreJournal::Step step);
    // Moves the library's movable content below `relative` to the same place under `target`;
    // stops at the first failure, unless `removeFailed`, which removes what cannot move.
    [[nodiscard]] std::expected<void, FileError> moveContent(const std::string& relative, const Path& target,
                                                             bool removeFailed);
    // Moves the tree of `source` below `relative` into the library, descending into folders
    // that exist there. Stops at the first failure, unless `failures` counts them.
    [[nodiscard]] Result<void> merge(const Path& source, const std::string& relative, int* failures);

    FileSystem& files_;
    const Mover& mover_;
    Path library_;
    Path safety_;
    Path staging_;
    LibraryRestoreJournal journal_;
    // What this process moved in from the staging folder, in order.
    std::vector<std::string> placed_;
};

}  // namespace nolt::LibraryBackup
