// Putting a backup in place of the library: staging it, then the journaled swap (RestoreSwap).
#include "core/retention/LibraryBackup.h"

#include "core/base/UUID.h"
#include "core/retention/LibraryBackupRecovery.h"
#include "core/retention/LibraryRestoreSwap.h"
#include "core/retention/StagedFileCheck.h"

#include <sys/stat.h>

#include <algorithm>

namespace nolt::LibraryBackup {

namespace {

using Kind = LibraryBackupError::Kind;

Path uniqueLocation(FileSystem& files, const Path& wanted) {
    if (!files.exists(wanted)) return wanted;
    for (int number = 2;; ++number) {
        Path candidate = wanted.parent_path() / (wanted.filename().string() + " " + std::to_string(number));
        if (!files.exists(candidate)) return candidate;
    }
}

constexpr std::uint64_t kCopyStepBytes = 8'388'608;

// Copies `source` to a new `target` inside the kernel in steps of 8 MiB, so that progress
// moves and a cancel is seen within a step, and gives it the source's modification time. At
// most one byte more than `expected` is copied: enough to tell a file that grew. The count of
// bytes copied; a partly written target is left for the caller to remove.
Result<std::int64_t> copyFile(FileSystem& files, const Path& source, const Path& target, std::int64_t expected,
                              const IsCancelled& isCancelled, const std::function<void(std::int64_t)>& progress) {
    if (auto made = files.createFolder(target.parent_path()); !made)
        return std::unexpected(classify(made.error(), target));
    auto input = files.openForReading(source, SymbolicLinks::refuse);
    if (!input) return std::unexpected(classify(input.error(), source));
    const FileStatus sourceStatus = (*input)->status();
    // The owner's bits only: what a backup made before the library was private comes back private.
    auto output = files.createExclusive(target, sourceStatus.permissions & S_IRWXU);
    if (!output) return std::unexpected(classify(output.error(), target));
    const auto limit = static_cast<std::uint64_t>(expected) + 1;
    std::uint64_t copied = 0;
    while (copied < limit) {
        if (isCancelled()) return std::unexpected(LibraryBackupError::of(Kind::cancelled));
        const std::uint64_t step = std::min(kCopyStepBytes, limit - copied);
        auto moved = (*output)->copyFrom(**input, step);
        if (!moved) return std::unexpected(classify(moved.error(), target));
        copied += *moved;
        if (*moved < step) break;
        progress(static_cast<std::int64_t>(copied));
    }
    (*output)->startWriteback();
    if (auto closed = (*output)->close(); !closed) return std::unexpected(classify(closed.error(), target));
    (void)files.setModified(target, sourceStatus.modified);
    return static_cast<std::int64_t>(copied);
}

// Copies every file into the staging folder and checks each copy against the backup's
// checksum while the next one copies; returns only once every check has passed, so a bad
// file stops the restore before the library is touched.
Result<void> stage(FileSystem& files, const RestoreRequest& request,
                   const std::vector<LibraryBackupManifest::File>& restored, const Path& staging) {
    const Path content = request.backup / contentFolder;
    std::int64_t total = 0;
    for (const auto& file : restored) total += file.size;
    const auto totalFiles = static_cast<std::int64_t>(restored.size());
    std::int64_t finished = 0;
    std::int64_t count = 0;
    StagedFileCheck checks(files);
    for (const auto& file : restored) {
        if (request.isCancelled()) return std::unexpected(LibraryBackupError::of(Kind::cancelled));
        if (!isRegularFile(files, content / file.path)) {
            return std::unexpected(LibraryBackupError::withPath(Kind::missingFile, file.path));
        }
        auto copied = copyFile(
            files, content / file.path, staging / file.path, file.size, request.isCancelled, [&](std::int64_t bytes) {
                request.progress({LibraryBackupProgress::Phase::copying, finished + bytes, total, count, totalFiles});
            });
        if (!copied) return std::unexpected(copied.error());
        if (*copied != file.size) return std::unexpected(LibraryBackupError::withPath(Kind::sizeMismatch, file.path));
        if (auto checked = checks.check(staging / file.path, file); !checked) return checked;
        finished += file.size;
        ++count;
        request.progress({LibraryBackupProgress::Phase::copying, finished, total, count, totalFiles});
    }
    if (auto checked = checks.finish(); !checked) return checked;
    // One commit of the whole file system makes every staged file and folder durable before
    // any is moved in; a sync of each would commit the journal once per file.
    if (auto synced = files.syncFileSystem(staging); !synced) return std::unexpected(classify(synced.error(), staging));
    if (request.isCancelled()) return std::unexpected(LibraryBackupError::of(Kind::cancelled));
    return {};
}

}  // namespace

Result<RestoreResult> restore(FileSystem& files, const RestoreRequest& request) {
    auto manifest = readManifest(files, request.backup);
    if (!manifest) return std::unexpected(manifest.error());
    Path library = std::filesystem::absolute(request.into).lexically_normal();
    if (library.filename().empty()) library = library.parent_path();
    const Path parent = library.parent_path();
    if (auto made = files.createFolder(library); !made) return std::unexpected(classify(made.error(), library));
    auto listed = checkedFiles(*manifest);
    if (!listed) return std::unexpected(listed.error());
    std::vector<LibraryBackupManifest::File> restored;
    std::int64_t total = 0;
    for (auto& file : *listed) {
        if (staysInPlace(file.path)) continue;
        total += file.size;
        restored.push_back(std::move(file));
    }
    if (auto space = ensureSpace(files, total, parent); !space) return std::unexpected(space.error());

    // What a restore cut off while staging left beside the library.
    (void)removeRestoreLeftovers(files, library);
    // Built with append: g++ 12 warns falsely (-Wrestrict) on chained operator+ at -O3.
    std::string stagingName = ".";
    stagingName.append(library.filename().string()).append("-restore-").append(UUID::random().text());
    const Path staging = parent / stagingName;
    if (auto made = files.createFolder(staging); !made) return std::unexpected(classify(made.error(), parent));
    auto staged = stage(files, request, restored, staging);
    if (!staged) {
        (void)files.removeTree(staging);
        return std::unexpected(staged.error());
    }

    const Mover mover = request.mover ? request.mover : moveItem(files);
    const Path safety = uniqueLocation(files, parent / (library.filename().string() + " (before restore " +
                                                        stamp(request.now, "yyyy-MM-dd HHmmss", request.zone) + ")"));
    // Recorded before the first move, so that a launch after a kill finds the swap.
    const LibraryRestoreJournal journal{.staging = stagingName, .safetyCopy = safety.filename().string()};
    if (auto written = journal.write(files, library); !written) {
        // Its rename may have happened although its sync failed.
        (void)LibraryRestoreJournal::remove(files, library);
        (void)files.removeTree(staging);
        return std::unexpected(classify(written.error(), parent));
    }
    RestoreSwap swap(files, mover, library, journal);
    auto swapped = swap.complete();
    Result<RestoreResult> result = swapped ? Result<RestoreResult>(RestoreResult{std::move(*manifest), safety})
                                           : std::unexpected(swap.rollBack(swapped.error()));
    if (result && request.keepsRecordUntilTold) {
        swap.finishCompleted();
    } else {
        swap.finish();
    }
    return result;
}

}  // namespace nolt::LibraryBackup
