// Taking up after a backup or restore that did not end: the process was killed, the computer
// lost power or the session ended while it ran. A restore cut off during its swap left its
// journal beside the library (LibraryRestoreJournal): the swap is finished when the staged
// backup is there to finish it, else the previous library is put back. Work cut off earlier or
// later left only its own hidden folders: a restore's staging folder beside the library, and a
// backup's working folder beside its destination, which a record beside the library names
// while the backup runs. Both are removed, and the space they took is told.
//
// Only folders of Nolt's exact naming are ever removed: ".<library>-restore-<UUID>" beside the
// library, ".<name>.partial-<UUID>" holding nothing but a backup's "library" folder and
// manifest. Synchronous; run before anything else reads or writes the library (at launch,
// before the store opens it) and with no backup or restore running.
#pragma once

#include "core/retention/LibraryBackup.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nolt::LibraryBackup {

struct InterruptedWork {
    enum class Restore {
        none,
        // The backup's content is in the library; the previous content is in the safety copy.
        finished,
        // The restore had ended before the process did, but the person was never told.
        completed,
        // The library is as it was before the restore.
        rolledBack,
        // Some of the previous content could not come back; `problem` names the safety copy.
        incomplete,
        // The journal could not be read, or names folders that are not the restore's own;
        // nothing was moved.
        failed,
    };

    Restore restore = Restore::none;
    Path safetyCopy;
    // The sentence of what went wrong, for incomplete and failed.
    std::string problem;
    // What the removed leftovers of interrupted backups and restores took on disk.
    std::int64_t freedBytes = 0;

    // One sentence per thing that happened, for the person; none when nothing did.
    std::vector<std::string> notices() const;
    bool operator==(const InterruptedWork&) const = default;
};

// Takes up the restore of `library` that its journal names, then removes the leftovers of
// interrupted work that `library`'s records and neighbours show.
InterruptedWork recoverInterruptedWork(FileSystem& files, const Path& library);

// Removes the staging folders of restores into `library` beside it that no journal names; the
// bytes they took.
std::int64_t removeRestoreLeftovers(FileSystem& files, const Path& library);
// Removes the working folder of an interrupted backup of `library` that its record names, and
// the record; the bytes it took.
std::int64_t removeBackupLeftovers(FileSystem& files, const Path& library);

// The record, ".<library>-backup.json" beside `library`, of the working folder of a backup of
// it while the backup runs, and its removal once the working folder is gone or published.
[[nodiscard]] std::expected<void, FileError> recordBackupWorkingFolder(FileSystem& files, const Path& library,
                                                                       const Path& working);
void clearBackupWorkingFolder(FileSystem& files, const Path& library);

}  // namespace nolt::LibraryBackup
