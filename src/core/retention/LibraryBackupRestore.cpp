// Putting a backup in place of the library, with a safety copy and a full rollback.
#include "core/retention/LibraryBackup.h"

#include "core/base/UUID.h"
#include "core/retention/StagedFileCheck.h"

#include <sys/stat.h>

#include <algorithm>

namespace nolt::LibraryBackup {

namespace {

using Kind = LibraryBackupError::Kind;

std::string joined(const std::string& relative, const std::string& name) {
    return relative.empty() ? name : relative + "/" + name;
}

// Whether a folder holds a path that stays in place, so it cannot move whole.
bool holdsStayingPath(const std::string& relative) {
    std::string prefix = relative + "/";
    if (std::string_view(searchIndexPrefix).starts_with(prefix)) return true;
    return std::ranges::any_of(staysOnThisComputer, [&](std::string_view kept) { return kept.starts_with(prefix); });
}

Path uniqueLocation(FileSystem& files, const Path& wanted) {
    if (!files.exists(wanted)) return wanted;
    for (int number = 2;; ++number) {
        Path candidate = wanted.parent_path() / (wanted.filename().string() + " " + std::to_string(number));
        if (!files.exists(candidate)) return candidate;
    }
}

class Restorer {
public:
    Restorer(FileSystem& files, const Mover& mover, Path library, Path safetyCopy, Path staging)
        : files_(files), mover_(mover), library_(std::move(library)), safety_(std::move(safetyCopy)),
          staging_(std::move(staging)) {}

    // Moves the library's content aside, except what stays in place. Links are moved as
    // links: lstat decides what is a folder, so a linked folder is never entered.
    std::expected<void, FileError> moveContent(const std::string& relative) {
        auto names = files_.listFolder(relative.empty() ? library_ : library_ / relative, HiddenEntries::include);
        if (!names) return std::unexpected(names.error());
        for (const std::string& name : *names) {
            std::string path = joined(relative, name);
            if (staysInPlace(path)) continue;
            auto status = files_.linkStatus(library_ / path);
            if (!status) return std::unexpected(status.error());
            if (holdsStayingPath(path) && status->isDirectory()) {
                if (auto made = files_.createFolder(safety_ / path); !made) return made;
                if (auto inner = moveContent(path); !inner) return inner;
                continue;
            }
            // A link where a folder holds this machine's files stays, unentered; restoring
            // into it then finds it in the way and rolls back.
            if (holdsStayingPath(path) && status->isSymbolicLink()) continue;
            if (auto moved = mover_(library_ / path, safety_ / path); !moved) return moved;
            moved_.push_back(path);
        }
        return {};
    }

    // Moves the staged tree in, descending into folders that exist in the library (never into
    // a link, which counts as a file in the way).
    std::expected<void, LibraryBackupError> merge(const std::string& relative) {
        auto names = files_.listFolder(relative.empty() ? staging_ : staging_ / relative, HiddenEntries::include);
        if (!names) return std::unexpected(classify(names.error(), library_));
        for (const std::string& name : *names) {
            std::string path = joined(relative, name);
            auto existing = files_.linkStatus(library_ / path);
            if (existing && existing->isDirectory()) {
                if (auto inner = merge(path); !inner) return inner;
                continue;
            }
            if (existing || !existing.error().notFound()) {
                return std::unexpected(LibraryBackupError::io("Could not restore " + path + ": a file is in the way."));
            }
            if (auto moved = mover_(staging_ / path, library_ / path); !moved) {
                return std::unexpected(classify(moved.error(), library_));
            }
            placed_.push_back(path);
        }
        return {};
    }

    LibraryBackupError rollBack(const LibraryBackupError& cause) {
        // What was placed came whole from the staging folder: it is restore's own copy.
        for (auto path = placed_.rbegin(); path != placed_.rend(); ++path) (void)files_.removeTree(library_ / *path);
        std::size_t back = 0;
        for (auto path = moved_.rbegin(); path != moved_.rend(); ++path) {
            Path target = library_ / *path;
            (void)files_.createFolder(target.parent_path());
            if (mover_(safety_ / *path, target)) ++back;
        }
        (void)files_.syncFolder(library_);
        if (back == moved_.size()) {
            (void)files_.removeTree(safety_);
            return cause;
        }
        return LibraryBackupError::rollbackIncomplete(cause.description(), safety_);
    }

private:
    FileSystem& files_;
    const Mover& mover_;
    Path library_;
    Path safety_;
    Path staging_;
    std::vector<std::string> moved_;
    std::vector<std::string> placed_;
};

constexpr std::uint64_t kCopyStepBytes = 8'388'608;

// Copies `source` to a new `target` inside the kernel in steps of 8 MiB, so that progress
// moves and a cancel is seen within a step, and gives it the source's modification time. At
// most one byte more than `expected` is copied: enough to tell a file that grew. The count of
// bytes copied; a partly written target is left for the caller to remove.
Result<std::int64_t> copyFile(FileSystem& files, const Path& source, const Path& target, std::int64_t expected,
                              const IsCancelled& isCancelled, const std::function<void(std::int64_t)>& progress) {
    if (auto made = files.createFolder(target.parent_path()); !made) return std::unexpected(classify(made.error(), target));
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
Result<void> stage(FileSystem& files, const RestoreRequest& request, const std::vector<LibraryBackupManifest::File>& restored,
                   const Path& staging) {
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
        auto copied = copyFile(files, content / file.path, staging / file.path, file.size, request.isCancelled,
                               [&](std::int64_t bytes) {
                                   request.progress({LibraryBackupProgress::Phase::copying, finished + bytes, total,
                                                     count, totalFiles});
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
    const Path safety = uniqueLocation(
        files, parent / (library.filename().string() + " (before restore " +
                         stamp(request.now, "yyyy-MM-dd HHmmss", request.zone) + ")"));
    Restorer restorer(files, mover, library, safety, staging);
    auto moveAll = [&]() -> Result<void> {
        if (auto made = files.createFolder(safety); !made) return std::unexpected(classify(made.error(), library));
        if (auto aside = restorer.moveContent(""); !aside) return std::unexpected(classify(aside.error(), library));
        return restorer.merge("");
    };
    auto moved = moveAll();
    Result<RestoreResult> result = moved ? Result<RestoreResult>(RestoreResult{std::move(*manifest), safety})
                                         : std::unexpected(restorer.rollBack(moved.error()));
    (void)files.syncFolder(library);
    (void)files.syncFolder(parent);
    (void)files.removeTree(staging);
    return result;
}

}  // namespace nolt::LibraryBackup
