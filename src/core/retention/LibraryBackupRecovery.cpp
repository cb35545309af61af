/*
 * Settles a restore that was cut off, then clears away what interrupted restores and backups left
 * on disk. The journal beside the library decides what happens to the swap, and a separate record
 * names the working folder of a backup. The swap comes first, because it may still need the
 * staging folder that the cleanup would otherwise look at. Folders are deleted only after their
 * name and kind have been checked, and the bytes they took end up in the notices for the person.
 */
#include "core/retention/LibraryBackupRecovery.h"

#include "core/base/UUID.h"
#include "core/files/TemporarySibling.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordReader.h"
#include "core/retention/LibraryRestoreJournal.h"
#include "core/retention/LibraryRestoreSwap.h"
#include "core/text/ByteCountText.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace nolt::LibraryBackup {

namespace {

using Restore = InterruptedWork::Restore;
using Step = LibraryRestoreJournal::Step;

// Written by recordBackupWorkingFolder and compared in removeBackupLeftovers. If it changes, a
// record already on disk no longer matches and its folder is left in place.
constexpr std::string_view kBackupRecordKind = "nolt-backup-journal";
constexpr std::uint64_t kMaximumRecordBytes = 64 * 1024;
constexpr std::string_view kInterrupted = "The restore was interrupted.";

Path normalLibrary(const Path& library) {
    // "/home/a/Lib/" normalizes to a path with an empty last part, so the parent, "/home/a/Lib",
    // is taken. Otherwise the names built from filename() would lack "Lib" and land inside the
    // library instead of beside it.
    Path normal = std::filesystem::absolute(library).lexically_normal();
    return normal.filename().empty() ? normal.parent_path() : normal;
}

// Expects a path from normalLibrary: "/home/a/Lib" gives "/home/a/.Lib-backup.json".
Path backupRecordLocation(const Path& library) {
    std::string name = ".";
    name.append(library.filename().string()).append("-backup.json");
    return library.parent_path() / name;
}

// The bytes of the regular files below `location`, links not followed.
std::int64_t treeBytes(FileSystem& files, const Path& location) {
    // What cannot be examined or listed counts as 0, as does a link, so the sum can be lower than
    // the real size but does not fail.
    auto status = files.linkStatus(location);
    if (!status) return 0;
    if (status->isRegular()) return static_cast<std::int64_t>(status->size);
    if (!status->isDirectory()) return 0;
    std::int64_t total = 0;
    auto names = files.listFolder(location, HiddenEntries::include);
    if (!names) return 0;
    for (const std::string& name : *names) total += treeBytes(files, location / name);
    return total;
}

bool isRealFolder(FileSystem& files, const Path& location) {
    auto status = files.linkStatus(location);
    return status && status->isDirectory();
}

// ".<name>.partial-<UUID>" holding a backup's "library" folder and at most its manifest (or
// the manifest's temporary file): the working folder of a backup, and nothing of the person's.
bool isBackupWorkingFolder(FileSystem& files, const Path& location) {
    const std::string name = location.filename().string();
    const std::string_view marker = ".partial-";
    const auto at = name.rfind(marker);
    // The last marker counts, so a backup whose own name contains ".partial-" is still split
    // correctly. A position below 2 means that no name stands between the leading dot and the
    // marker: ".a.partial-" has it at 2, "..partial-" at 1.
    if (!name.starts_with('.') || at == std::string::npos || at < 2) return false;
    const std::string_view id = std::string_view(name).substr(at + marker.size());
    std::optional<UUID> parsed = UUID::parse(id);
    // Writing the parsed UUID out again must give the same text, which refuses any other spelling
    // the parser might accept.
    if (!parsed || parsed->text() != id) return false;
    if (!isRealFolder(files, location) || !isRealFolder(files, location / contentFolder)) return false;
    auto names = files.listFolder(location, HiddenEntries::include);
    if (!names) return false;
    const std::string temporaryManifest = "." + std::string(manifestName) + ".tmp-";
    // A single entry of another name is enough to spare the whole folder.
    return std::ranges::all_of(*names, [&](const std::string& entry) {
        return entry == contentFolder || entry == manifestName || entry.starts_with(temporaryManifest);
    });
}

std::int64_t removeMeasured(FileSystem& files, const Path& location) {
    // Measured first, since nothing is left to measure afterwards. A removal that fails reports 0.
    const std::int64_t bytes = treeBytes(files, location);
    return files.removeTree(location) ? bytes : 0;
}

// The temporary files of the journal's and the backup record's atomic writes that a kill cut
// off: ".<record name>.tmp-<16 hex digits>" beside the library.
void removeRecordTemporaries(FileSystem& files, const Path& library) {
    auto names = files.listFolder(library.parent_path(), HiddenEntries::include);
    if (!names) return;
    const std::string records[] = {
        LibraryRestoreJournal::location(library).filename().string(),
        backupRecordLocation(library).filename().string(),
    };
    for (const std::string& name : *names) {
        const std::optional<std::string_view> target = TemporarySibling::targetOf(name);
        // The target must equal one of the two record names in full, so temporary files of other
        // files in the same folder stay.
        if (target && std::ranges::find(records, *target) != std::end(records)) {
            (void)files.removeFile(library.parent_path() / name);
        }
    }
}

// Finishes or takes back the swap that the journal names.
InterruptedWork takeUpRestore(FileSystem& files, const Path& library, LibraryRestoreJournal journal) {
    const Mover mover = moveItem(files);
    // The journal moves into the swap here; from now on it is read through swap.journal().
    RestoreSwap swap(files, mover, library, std::move(journal));
    InterruptedWork work;
    work.safetyCopy = swap.safetyCopy();
    const LibraryBackupError cause = LibraryBackupError::io(std::string(kInterrupted));
    // Looked at before complete() or rollBack() can move anything, as the choice below depends on
    // the state the interruption left.
    const bool staged = isRealFolder(files, swap.staging());
    LibraryBackupError outcome = cause;
    // A swap already moving back keeps going back, even with the staging folder present. One still
    // moving aside without a staging folder has nothing to put in, so it goes back too. With a
    // staging folder, any other step is completed.
    if (swap.journal().step == Step::movingBack || (!staged && swap.journal().step == Step::movingAside)) {
        outcome = swap.rollBack(cause);
    } else if (staged) {
        // The staging folder was whole and verified before the journal was first written.
        if (auto finished = swap.complete(); finished) {
            work.restore = Restore::finished;
        } else {
            // If completing fails, the previous library is put back. The cause handed on is the
            // interruption, not the error from complete().
            outcome = swap.rollBack(cause);
        }
    } else {
        // Moving in, and nothing left to move in: only the journal's removal was missed.
        work.restore = Restore::finished;
    }
    if (work.restore != Restore::finished) {
        // The error returned by rollBack tells how far it came: rollbackIncomplete means some
        // content is still elsewhere, and only then is its text kept as the problem.
        work.restore =
            outcome.kind == LibraryBackupError::Kind::rollbackIncomplete ? Restore::incomplete : Restore::rolledBack;
        if (work.restore == Restore::incomplete) work.problem = outcome.description();
    }
    swap.finish();
    return work;
}

}  // namespace

// The sentence on the restore comes before the one on freed space, and either can be missing.
// Removed leftovers that measured 0 bytes are not mentioned.
std::vector<std::string> InterruptedWork::notices() const {
    std::vector<std::string> notices;
    switch (restore) {
        case Restore::none: break;
        case Restore::finished:
            notices.push_back(std::string(kInterrupted) + " Nolt finished it, so your library now holds the backup. " +
                              RestoreResult{.safetyCopy = safetyCopy}.safetyCopyNote());
            break;
        case Restore::completed:
            notices.push_back(
                "The restore of your library completed just before Nolt stopped, so your library now "
                "holds the backup. " +
                RestoreResult{.safetyCopy = safetyCopy}.safetyCopyNote());
            break;
        case Restore::rolledBack:
            notices.push_back(std::string(kInterrupted) + " Nolt put your library back as it was before the restore.");
            break;
        case Restore::incomplete:
        case Restore::failed: notices.push_back(problem); break;
    }
    if (freedBytes > 0) {
        notices.push_back("Nolt removed what an interrupted backup or restore left behind, freeing " +
                          ByteCountText::file(freedBytes) + ".");
    }
    return notices;
}

InterruptedWork recoverInterruptedWork(FileSystem& files, const Path& given) {
    const Path library = normalLibrary(given);
    InterruptedWork work;
    auto journal = LibraryRestoreJournal::read(files, library);
    // The read has three results: an error, success without a journal, and a journal. Without one,
    // the restore state stays none and only the cleanup runs.
    if (!journal) {
        work.restore = Restore::failed;
        work.problem = std::string(kInterrupted) + " Nolt could not read its record, " +
                       LibraryRestoreJournal::location(library).string() +
                       ", so it changed nothing: " + journal.error().message();
    } else if (*journal && (*journal)->step == Step::completed) {
        work.restore = Restore::completed;
        work.safetyCopy = library.parent_path() / (*journal)->safetyCopy;
        forgetCompletedRestore(files, library);
    } else if (*journal) {
        // This replaces the whole of work, so freedBytes can only be filled in afterwards.
        work = takeUpRestore(files, library, std::move(**journal));
    }
    // With an unreadable journal the first call removes nothing, while the second still runs, as
    // it relies on the backup's own record. Neither call depends on the other's result, so their
    // order does not matter.
    work.freedBytes = removeRestoreLeftovers(files, library) + removeBackupLeftovers(files, library);
    removeRecordTemporaries(files, library);
    return work;
}

void forgetCompletedRestore(FileSystem& files, const Path& given) {
    const Path library = normalLibrary(given);
    auto journal = LibraryRestoreJournal::read(files, library);
    // A journal at any other step stays, because recoverInterruptedWork still needs it to settle
    // the swap.
    if (journal && *journal && (*journal)->step == Step::completed) (void)LibraryRestoreJournal::remove(files, library);
}

// restore() calls this before it creates its own staging folder. No journal names that folder
// until copying is done, so a call in between would delete it.
std::int64_t removeRestoreLeftovers(FileSystem& files, const Path& given) {
    const Path library = normalLibrary(given);
    auto journal = LibraryRestoreJournal::read(files, library);
    // A record that cannot be read may name any of them.
    if (!journal) return 0;
    auto names = files.listFolder(library.parent_path(), HiddenEntries::include);
    if (!names) return 0;
    std::int64_t freed = 0;
    for (const std::string& name : *names) {
        if (!LibraryRestoreJournal::isStagingName(name, library)) continue;
        // The staging folder of a journal that still exists is kept for the swap.
        if (*journal && (*journal)->staging == name) continue;
        if (isRealFolder(files, library.parent_path() / name))
            freed += removeMeasured(files, library.parent_path() / name);
    }
    return freed;
}

std::int64_t removeBackupLeftovers(FileSystem& files, const Path& given) {
    const Path library = normalLibrary(given);
    const Path record = backupRecordLocation(library);
    auto bytes = files.readFile(record, kMaximumRecordBytes);
    // Usually there is no record, and then there is nothing to do. A record that cannot be read is
    // left where it is.
    if (!bytes) return 0;
    std::int64_t freed = 0;
    if (auto document = JSONDocument::parse(*bytes)) {
        RecordReader reader(document->root());
        std::string kind;
        std::string working;
        reader.required("kind", kind);
        reader.required("working", working);
        auto read = std::move(reader).finish(Path(working));
        // The record alone is not enough to delete a folder: the path must be absolute, so that it
        // does not depend on the current directory, and the folder must look like a backup's
        // working folder.
        if (read && kind == kBackupRecordKind && read->is_absolute() && isBackupWorkingFolder(files, *read)) {
            freed = removeMeasured(files, *read);
        }
    }
    // Reached for every record that was read, whether or not it parsed or its folder was removed.
    clearBackupWorkingFolder(files, library);
    return freed;
}

// Pass an absolute working path, since removeBackupLeftovers ignores a relative one.
std::expected<void, FileError> recordBackupWorkingFolder(FileSystem& files, const Path& library, const Path& working) {
    const Path record = backupRecordLocation(normalLibrary(library));
    JSONWriter writer(JSONStyle::compact);
    writer.beginObject();
    writer.key("kind");
    writer.string(kBackupRecordKind);
    writer.key("working");
    writer.string(working.string());
    writer.endObject();
    auto text = std::move(writer).finish();
    // Text the writer refuses is reported as an invalid argument on the record, so callers handle
    // one error type, and nothing is written.
    if (!text) return std::unexpected(FileError::system(FileOperation::write, EINVAL, record));
    return files.replaceAtomically(record, *text);
}

void clearBackupWorkingFolder(FileSystem& files, const Path& library) {
    // Not synced: a record that comes back after a power loss names a folder that is gone or
    // published under the backup's name, and neither is taken for a leftover.
    (void)files.removeFile(backupRecordLocation(normalLibrary(library)));
}

}  // namespace nolt::LibraryBackup
