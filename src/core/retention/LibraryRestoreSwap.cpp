#include "core/retention/LibraryRestoreSwap.h"

#include <algorithm>

namespace nolt::LibraryBackup {

namespace {

using Step = LibraryRestoreJournal::Step;

std::string joined(const std::string& relative, const std::string& name) {
    return relative.empty() ? name : relative + "/" + name;
}

// Whether a folder holds a path that stays in place, so it cannot move whole.
bool holdsStayingPath(const std::string& relative) {
    std::string prefix = relative + "/";
    if (std::string_view(searchIndexPrefix).starts_with(prefix)) return true;
    return std::ranges::any_of(staysOnThisComputer, [&](std::string_view kept) { return kept.starts_with(prefix); });
}

}  // namespace

RestoreSwap::RestoreSwap(FileSystem& files, const Mover& mover, Path library, LibraryRestoreJournal journal)
    : files_(files), mover_(mover), library_(std::move(library)), safety_(library_.parent_path() / journal.safetyCopy),
      staging_(library_.parent_path() / journal.staging), journal_(std::move(journal)) {}

Result<void> RestoreSwap::record(Step step) {
    LibraryRestoreJournal next = journal_;
    next.step = step;
    if (auto written = next.write(files_, library_); !written) {
        return std::unexpected(classify(written.error(), library_.parent_path()));
    }
    journal_ = std::move(next);
    return {};
}

Result<void> RestoreSwap::complete() {
    if (journal_.step == Step::movingAside) {
        if (auto made = files_.createFolder(safety_); !made) return std::unexpected(classify(made.error(), library_));
        if (auto aside = moveContent("", safety_, false); !aside)
            return std::unexpected(classify(aside.error(), library_));
        // Once the journal says everything is aside, a power loss must not bring any of it back.
        if (auto synced = files_.syncFileSystem(library_); !synced) {
            return std::unexpected(classify(synced.error(), library_));
        }
        if (auto recorded = record(Step::movingIn); !recorded) return recorded;
    }
    if (journal_.step != Step::movingIn)
        return std::unexpected(LibraryBackupError::io("The restore was being undone."));
    if (auto placed = merge(staging_, "", nullptr); !placed) return placed;
    if (auto synced = files_.syncFileSystem(library_); !synced)
        return std::unexpected(classify(synced.error(), library_));
    return {};
}

LibraryBackupError RestoreSwap::rollBack(const LibraryBackupError& cause) {
    if (journal_.step == Step::movingIn) {
        // Back into the staging folder, so that a restore cut off again here can still finish:
        // first what this process moved in, then whatever a process before it did.
        (void)files_.createFolder(staging_);
        for (auto path = placed_.rbegin(); path != placed_.rend(); ++path) {
            if (!mover_(library_ / *path, staging_ / *path)) (void)files_.removeTree(library_ / *path);
        }
        (void)moveContent("", staging_, true);
        (void)files_.syncFileSystem(library_);
    }
    if (journal_.step != Step::movingBack && !record(Step::movingBack)) {
        // A journal still saying "moving in" would let a later launch take the previous
        // content, coming back, for restored content: without a true record, nothing more moves.
        if (!LibraryRestoreJournal::remove(files_, library_)) {
            return LibraryBackupError::rollbackIncomplete(cause.description(), safety_);
        }
    }
    int failures = 0;
    (void)merge(safety_, "", &failures);
    (void)files_.syncFileSystem(library_);
    if (failures > 0) return LibraryBackupError::rollbackIncomplete(cause.description(), safety_);
    // Only the folders that led to what stayed in place are left in it.
    (void)files_.removeTree(safety_);
    return cause;
}

void RestoreSwap::finish() {
    // The staging folder goes only once no journal names it: a journal left behind with its
    // staging gone would read as a swap that had nothing left to move in.
    if (LibraryRestoreJournal::remove(files_, library_)) (void)files_.removeTree(staging_);
}

void RestoreSwap::finishCompleted() {
    if (record(Step::completed)) {
        (void)files_.removeTree(staging_);
    } else {
        finish();
    }
}

std::expected<void, FileError> RestoreSwap::moveContent(const std::string& relative, const Path& target,
                                                        bool removeFailed) {
    auto names = files_.listFolder(relative.empty() ? library_ : library_ / relative, HiddenEntries::include);
    if (!names) return std::unexpected(names.error());
    for (const std::string& name : *names) {
        std::string path = joined(relative, name);
        if (staysInPlace(path)) continue;
        // lstat decides what is a folder, so a linked folder is never entered.
        auto status = files_.linkStatus(library_ / path);
        if (!status) {
            // Taking restored content back, one item not known is no reason to stop; but a
            // folder that may hold this machine's files is never moved whole.
            if (!removeFailed) return std::unexpected(status.error());
            if (holdsStayingPath(path)) continue;
        } else if (holdsStayingPath(path) && status->isDirectory()) {
            if (auto made = files_.createFolder(target / path); !made && !removeFailed) return made;
            if (auto inner = moveContent(path, target, removeFailed); !inner && !removeFailed) return inner;
            continue;
        } else if (holdsStayingPath(path) && status->isSymbolicLink()) {
            // A link where a folder holds this machine's files stays, unentered; restoring
            // into it then finds it in the way and rolls back.
            continue;
        }
        if (auto moved = mover_(library_ / path, target / path); !moved) {
            if (!removeFailed) return moved;
            (void)files_.removeTree(library_ / path);
        }
    }
    return {};
}

Result<void> RestoreSwap::merge(const Path& source, const std::string& relative, int* failures) {
    auto failed = [&](LibraryBackupError error) -> Result<void> {
        if (failures == nullptr) return std::unexpected(std::move(error));
        ++*failures;
        return {};
    };
    auto names = files_.listFolder(relative.empty() ? source : source / relative, HiddenEntries::include);
    if (!names) {
        // No safety copy yet: nothing was moved aside.
        if (failures != nullptr && relative.empty() && names.error().notFound()) return {};
        return failed(classify(names.error(), library_));
    }
    for (const std::string& name : *names) {
        std::string path = joined(relative, name);
        // Never into a link, which counts as a file in the way.
        auto existing = files_.linkStatus(library_ / path);
        Result<void> done;
        if (existing && existing->isDirectory()) {
            done = merge(source, path, failures);
        } else if (existing || !existing.error().notFound()) {
            done = failed(LibraryBackupError::io("Could not restore " + path + ": a file is in the way."));
        } else if (auto moved = mover_(source / path, library_ / path); !moved) {
            done = failed(classify(moved.error(), library_));
        } else if (source == staging_) {
            placed_.push_back(path);
        }
        if (!done) return done;
    }
    return {};
}

}  // namespace nolt::LibraryBackup
