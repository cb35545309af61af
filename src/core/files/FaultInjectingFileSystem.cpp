/*
 * Forwards file operations to an inner file system and makes chosen calls fail, wait or write
 * short. An operation first asks the shared state for a fault, then calls the inner file system,
 * then records what changed. The record holds the size of each written file at its last sync and
 * the names whose folder is not yet synced; dropUnsyncedData uses it to take the inner file system
 * back to what a power loss could leave. Opened files share the state, so their reads, writes,
 * syncs and closes move the same counters. The mutex covers bookkeeping alone, not inner calls or
 * delays.
 */
#include "core/files/FaultInjectingFileSystem.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "core/base/Mutex.h"
#include "core/base/MutexLock.h"

namespace nolt {

namespace detail {

// The faults, counters and durability record, shared by the file system and the files it opened.
// The methods lock the mutex themselves, except count and eraseBelow, whose caller must hold it
// already.
struct FaultInjectionState {
    struct Fault {
        FileOperation operation;
        int at;  // the call count at which it fires
        // A one-shot fault is erased when it fires; a persistent one stays and also meets every
        // later call of its operation.
        bool persistent;
        int errorNumber;
        std::size_t shortWriteBytes;  // 0: fail with errorNumber instead
    };

    Mutex mutex;
    // Indexed by the operation's value, so no operation used here may have a value above
    // setPermissions. The counts only grow, which lets a fault name its call by an absolute
    // number.
    std::array<int, static_cast<std::size_t>(FileOperation::setPermissions) + 1> counts GUARDED_BY(mutex) = {};
    // When set, the answer for every path in place of the inner file system's.
    std::optional<std::uint64_t> availableSpace GUARDED_BY(mutex);
    // Seconds each call at an operation waits before it goes on (a slow or hung disk).
    std::array<double, static_cast<std::size_t>(FileOperation::setPermissions) + 1> delays GUARDED_BY(mutex) = {};
    std::vector<Fault> faults GUARDED_BY(mutex);
    // The call that kills, and whether it came: from then on every call fails.
    std::optional<std::pair<FileOperation, int>> killAt GUARDED_BY(mutex);
    // Sticky: stays true until clearFaults.
    bool killed GUARDED_BY(mutex) = false;
    // Paths every call on which fails, with its errno.
    std::map<std::filesystem::path, int> failingPaths GUARDED_BY(mutex);
    // Files opened for writing here, with their size at the last successful sync.
    std::map<std::filesystem::path, std::uint64_t> syncedSizes GUARDED_BY(mutex);

    // Names made or moved in through this object whose folder has not been synced since, each
    // with the durable name its content had before (none: the content is new).
    std::map<std::filesystem::path, std::optional<std::filesystem::path>> unsyncedNames GUARDED_BY(mutex);

    int& count(FileOperation operation) REQUIRES(mutex) { return counts[static_cast<std::size_t>(operation)]; }

    // Turns "the nth call from now" into an absolute count: with 4 writes made, n = 1 stores 5,
    // the very next write. n should be at least 1; with 0 a one-shot fault would name a call
    // already past and never fire.
    void arm(FileOperation operation, int n, bool persistent, int errorNumber, std::size_t shortWriteBytes) {
        MutexLock lock(mutex);
        faults.push_back({operation, count(operation) + n, persistent, errorNumber, shortWriteBytes});
    }

    // Counts one call at `operation` and returns the fault it meets, if any.
    std::optional<Fault> next(FileOperation operation) {
        MutexLock lock(mutex);
        // Counted before any check, so a call that fails still moves the counter and later faults
        // keep their places.
        int call = ++count(operation);
        // Runs before the test of killed, so the fatal call fails too and never reaches the inner
        // file system.
        if (killAt && killAt->first == operation && killAt->second == call) killed = true;
        if (killed) return Fault{operation, call, true, EIO, 0};
        // Searches in the order of arming: when two faults fit the same call, the one armed first
        // is met.
        auto hit = std::find_if(faults.begin(), faults.end(), [&](const Fault& fault) {
            return fault.operation == operation && (fault.at == call || (fault.persistent && call > fault.at));
        });
        if (hit == faults.end()) return std::nullopt;
        // Copied first, because the erase below destroys the element that hit points to.
        Fault fault = *hit;
        if (!fault.persistent) faults.erase(hit);
        return fault;
    }

    // The error of a plain failure met at `operation` on `path`, if any.
    std::optional<FileError> fault(FileOperation operation, const std::filesystem::path& path) {
        // Serves the calls that name a path. Calls on files already open use failure or next
        // directly, so neither the delays nor the failing paths touch them.
        double delay = 0;
        {
            MutexLock lock(mutex);
            delay = delays[static_cast<std::size_t>(operation)];
        }
        // Sleeps with the mutex released; otherwise one slow operation would hold up the calls of
        // all other threads.
        if (delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        // The counted fault is asked first: a call on a failing path still moves the counter and
        // can use up a one-shot fault, whose errno then wins.
        int error = failure(operation);
        if (error == 0) error = pathFailure(path);
        if (error == 0) return std::nullopt;
        return FileError::system(operation, error, path);
    }

    // The errno every call on `path` fails with, or 0.
    int pathFailure(const std::filesystem::path& path) {
        MutexLock lock(mutex);
        // Compares normal forms, as failOn stores them, so "/a/./b" finds "/a/b". The match is
        // exact: a failing folder does not make the paths below it fail, and symbolic links are
        // not resolved.
        const auto failing = failingPaths.find(path.lexically_normal());
        return failing == failingPaths.end() ? 0 : failing->second;
    }

    // The errno of a plain failure met at `operation`, or 0.
    int failure(FileOperation operation) {
        std::optional<Fault> fault = next(operation);
        return fault ? fault->errorNumber : 0;
    }

    // Starts tracking a file opened for writing; a file tracked already keeps its synced size,
    // unless `created` says the name is new.
    void track(const std::filesystem::path& path, std::uint64_t syncedSize, bool created) {
        // A new file must not inherit an old entry: if an earlier file of this name was synced at
        // 100 bytes, a new one of 40 unsynced bytes would otherwise count as durable. Reopening is
        // the opposite case, where the entry still describes the same file.
        MutexLock lock(mutex);
        if (created)
            syncedSizes[path] = syncedSize;
        else
            syncedSizes.try_emplace(path, syncedSize);
    }

    // Records a successful sync of a tracked file.
    void synced(const std::filesystem::path& path, std::uint64_t size) {
        MutexLock lock(mutex);
        // An untracked file is left out: it was not opened for writing here, so there is nothing
        // of it to drop.
        auto entry = syncedSizes.find(path);
        if (entry != syncedSizes.end()) entry->second = size;
    }

    // Cutting lowers the durable size but never raises it: a file synced at 100 and cut to 60 has
    // 60, while one extended to 200 keeps 100, as the added bytes are not synced.
    void truncated(const std::filesystem::path& path, std::uint64_t size) {
        MutexLock lock(mutex);
        auto entry = syncedSizes.find(path);
        if (entry != syncedSizes.end()) entry->second = std::min(entry->second, size);
    }

    // Carries the synced size over to the new name. With keepSource, as for a hard link, both
    // names hold it afterwards.
    void renamed(const std::filesystem::path& from, const std::filesystem::path& to, bool keepSource) {
        MutexLock lock(mutex);
        auto entry = syncedSizes.find(from);
        if (entry == syncedSizes.end()) return;
        // Copied out before the erase, which ends the entry's life.
        std::uint64_t size = entry->second;
        if (!keepSource) syncedSizes.erase(entry);
        syncedSizes[to] = size;
    }

    // The two names traded their files; each file keeps its synced size.
    void exchanged(const std::filesystem::path& first, const std::filesystem::path& second) {
        MutexLock lock(mutex);
        // Both entries are taken out before either is put back, so the first assignment cannot
        // overwrite the size the second still needs. A name without an entry leaves its partner
        // without one.
        auto a = syncedSizes.extract(first);
        auto b = syncedSizes.extract(second);
        if (a) syncedSizes[second] = a.mapped();
        if (b) syncedSizes[first] = b.mapped();
    }

    void removed(const std::filesystem::path& path) {
        MutexLock lock(mutex);
        // Sizes are keyed by the path as the caller gave it, names by its normal form, hence the
        // two spellings.
        eraseBelow(syncedSizes, path);
        eraseBelow(unsyncedNames, path.lexically_normal());
    }

    // A name that did not exist before appeared.
    void nameMade(const std::filesystem::path& path) {
        MutexLock lock(mutex);
        // The empty origin means that undoing this name deletes it. A name already recorded keeps
        // its origin.
        unsyncedNames.try_emplace(path.lexically_normal(), std::nullopt);
    }

    // `from` now answers to `to`; `replaced` when `to` existed before (that name stays).
    void nameMoved(const std::filesystem::path& from, const std::filesystem::path& to, bool replaced) {
        MutexLock lock(mutex);
        const std::filesystem::path source = from.lexically_normal();
        const std::filesystem::path target = to.lexically_normal();
        auto entry = unsyncedNames.find(source);
        // Follows a chain back to the durable name: moving a synced "a" to "b" records b from a,
        // and moving "b" on to "c" records c from a, so one rename undoes both. A file that was
        // new keeps its empty origin and is deleted instead.
        std::optional<std::filesystem::path> origin = entry != unsyncedNames.end() ? entry->second : source;
        eraseBelow(unsyncedNames, source);
        // After a replacing move no name is recorded. A temporary file renamed over "config" thus
        // leaves "config" in place on a drop, cut to the size the temporary file had synced.
        if (!replaced) unsyncedNames[target] = std::move(origin);
    }

    // Every name made or moved is durable from now on.
    void namesSynced() {
        MutexLock lock(mutex);
        unsyncedNames.clear();
    }

    std::map<std::filesystem::path, std::uint64_t> trackedFiles() {
        // Returns a copy, so the caller can loop over it without the lock and call methods that
        // take it.
        MutexLock lock(mutex);
        return syncedSizes;
    }

    // The folder's own entries are durable from now on.
    void folderSynced(const std::filesystem::path& folder) {
        MutexLock lock(mutex);
        const std::filesystem::path normal = folder.lexically_normal();
        // Covers direct children only: syncing "/a" settles "/a/b", but not "/a/b/c", nor the name
        // "/a" itself, which belongs to its parent.
        std::erase_if(unsyncedNames, [&](const auto& entry) { return entry.first.parent_path() == normal; });
    }

    template <class Map>
    static void eraseBelow(Map& map, const std::filesystem::path& path) {
        // The slash confines the match to real descendants: erasing "/a/b" takes "/a/b/c" along
        // but leaves "/a/bc".
        std::string prefix = path.string() + "/";
        std::erase_if(
            map, [&](const auto& entry) { return entry.first == path || entry.first.string().starts_with(prefix); });
    }
};

}  // namespace detail

namespace {

using State = detail::FaultInjectionState;

// The file classes below return 0 for success, so a failure that carries no errno must become a
// non-zero number or it would pass for one.
int errorNumberOf(const FileError& error) { return error.errorNumber != 0 ? error.errorNumber : EIO; }

// Reads through the inner file after asking the shared state for a read fault.
class FaultyReadableFile final : public ReadableFile {
public:
    // Bases are initialised before members, so inner is still whole when its path and status are
    // read and is moved only afterwards.
    FaultyReadableFile(std::unique_ptr<ReadableFile> inner, std::shared_ptr<State> state)
        : ReadableFile(inner->path(), inner->status()), inner_(std::move(inner)), state_(std::move(state)) {}

    // Readers that need the open file itself (the audio libraries) get it; their reads then
    // bypass the injected read faults.
    int descriptor() const override { return inner_->descriptor(); }

protected:
    std::expected<std::size_t, int> readSome(std::span<char> buffer) override {
        // Counts calls, not bytes, and across all files sharing the state: the third read may be
        // the first one on its file.
        if (int error = state_->failure(FileOperation::read); error != 0) return std::unexpected(error);
        auto got = inner_->read(buffer);
        if (!got) return std::unexpected(errorNumberOf(got.error()));
        return *got;
    }

private:
    std::unique_ptr<ReadableFile> inner_;
    std::shared_ptr<State> state_;
};

// Puts write, sync, close and truncate faults in front of the inner file and reports its syncs and
// cuts to the shared state.
class FaultyWritableFile final : public WritableFile {
public:
    FaultyWritableFile(std::unique_ptr<WritableFile> inner, std::shared_ptr<State> state)
        : WritableFile(inner->path()), inner_(std::move(inner)), state_(std::move(state)) {}

protected:
    std::expected<std::size_t, int> writeSome(std::string_view bytes) override {
        std::optional<State::Fault> fault = state_->next(FileOperation::write);
        // A kill also ends here, since its fault carries no short-write size.
        if (fault && fault->shortWriteBytes == 0) return std::unexpected(fault->errorNumber);
        // Shortens the piece instead of failing: with a limit of 4, a write of 10 bytes appends 4
        // and returns 4, and the count is the caller's only sign of it.
        if (fault) bytes = bytes.substr(0, std::min(fault->shortWriteBytes, bytes.size()));
        if (auto wrote = inner_->append(bytes); !wrote) return std::unexpected(errorNumberOf(wrote.error()));
        return bytes.size();
    }

    int syncNow() override {
        // Leaves before the size is recorded, so after a failed sync the bytes written since the
        // last good one still count as lost.
        if (int error = state_->failure(FileOperation::sync); error != 0) return error;
        if (auto synced = inner_->sync(); !synced) return errorNumberOf(synced.error());
        // If the size cannot be read, the earlier synced size stays, which errs towards dropping
        // more.
        if (auto size = inner_->size()) state_->synced(path(), *size);
        return 0;
    }

    int closeNow() override {
        int error = state_->failure(FileOperation::close);
        auto closed = inner_->close();  // released even when the close "fails", as on Linux
        // An injected error takes precedence over the result of the inner close.
        if (error != 0) return error;
        return closed ? 0 : errorNumberOf(closed.error());
    }

    int truncateNow(std::uint64_t size) override {
        if (int error = state_->failure(FileOperation::truncate); error != 0) return error;
        if (auto cut = inner_->truncate(size); !cut) return errorNumberOf(cut.error());
        state_->truncated(path(), size);
        return 0;
    }

    std::expected<std::uint64_t, int> sizeNow() override {
        // Asks no fault and moves no counter, so size queries do not shift the place of an armed
        // fault.
        auto size = inner_->size();
        if (!size) return std::unexpected(errorNumberOf(size.error()));
        return *size;
    }

private:
    std::unique_ptr<WritableFile> inner_;
    std::shared_ptr<State> state_;
};

}  // namespace

FaultInjectingFileSystem::FaultInjectingFileSystem(FileSystem& inner)
    : inner_(inner), state_(std::make_shared<State>()) {}

// Fails one call, the nth from now. errorNumber must not be 0, which failure() returns for "no
// fault".
void FaultInjectingFileSystem::failNth(FileOperation operation, int n, int errorNumber) {
    state_->arm(operation, n, false, errorNumber, 0);
}

// Fails the nth call from now and all later ones of that operation until clearFaults.
void FaultInjectingFileSystem::failFrom(FileOperation operation, int n, int errorNumber) {
    state_->arm(operation, n, true, errorNumber, 0);
}

void FaultInjectingFileSystem::killAt(FileOperation operation, int n) {
    MutexLock lock(state_->mutex);
    // Stored as an absolute count, as arm does. There is one kill point: a second call replaces
    // the first.
    state_->killAt = std::pair(operation, state_->count(operation) + n);
}

void FaultInjectingFileSystem::shortWriteNth(int n, std::size_t bytes) {
    // At least 1, because 0 in this field means "fail with errorNumber", which is 0 here.
    state_->arm(FileOperation::write, n, false, 0, std::max<std::size_t>(bytes, 1));
}

void FaultInjectingFileSystem::failOn(const Path& path, int errorNumber) {
    MutexLock lock(state_->mutex);
    // A second errno for the same path replaces the first. Operations on two paths test just one
    // of them.
    state_->failingPaths[path.lexically_normal()] = errorNumber;
}

// Ends a kill as well. Call counts, the reported free space and the record of unsynced data stay,
// so dropUnsyncedData can still follow.
void FaultInjectingFileSystem::clearFaults() {
    MutexLock lock(state_->mutex);
    state_->faults.clear();
    state_->killAt.reset();
    state_->killed = false;
    state_->failingPaths.clear();
    state_->delays.fill(0);
}

void FaultInjectingFileSystem::slowDown(FileOperation operation, double seconds) {
    MutexLock lock(state_->mutex);
    // Replaces the operation's earlier delay; 0 or less means no wait.
    state_->delays[static_cast<std::size_t>(operation)] = seconds;
}

int FaultInjectingFileSystem::calls(FileOperation operation) const {
    MutexLock lock(state_->mutex);
    // Includes the calls that a fault stopped.
    return state_->count(operation);
}

// Plays the loss of power: cuts files to their synced size, then undoes unsynced names. It works
// on the inner file system directly, so it meets no faults, moves no counters and also works after
// a kill.
std::expected<void, FileError> FaultInjectingFileSystem::dropUnsyncedData() {
    // Sizes come before names, because they are recorded under the present names, which the second
    // half takes away.
    std::map<Path, std::uint64_t> sizes;
    {
        MutexLock lock(state_->mutex);
        sizes = state_->syncedSizes;
    }
    for (const auto& [path, synced] : sizes) {
        auto now = inner_.status(path);
        if (!now) {
            // A file that is gone has nothing left to cut; any other status failure ends the drop.
            if (now.error().notFound()) continue;
            return std::unexpected(now.error());
        }
        // Only growth is undone: synced at 100 and now 160 is cut to 100, while a file now at 80
        // stays as it is.
        if (now->size <= synced) continue;
        if (auto cut = inner_.truncateFile(path, synced); !cut) return cut;
    }
    // Then the names: the deepest first, so a folder's entries go before the folder itself.
    std::map<Path, std::optional<Path>> names;
    {
        MutexLock lock(state_->mutex);
        // Takes the record and empties it in one step, so the same names are not undone again by a
        // later drop.
        names.swap(state_->unsyncedNames);
    }
    // A path sorts before the paths below it, so the reverse walk meets "/a/b" before "/a".
    for (auto entry = names.rbegin(); entry != names.rend(); ++entry) {
        const auto& [name, origin] = *entry;
        if (!inner_.exists(name)) continue;
        // Content that had a durable name goes back to it; new content is deleted, with everything
        // below it.
        auto undone = origin ? inner_.rename(name, *origin) : inner_.removeTree(name);
        if (!undone) return undone;
        // Also forgets the sizes recorded at and below the name, which no longer describe anything
        // there.
        state_->removed(name);
    }
    return {};
}

std::expected<std::unique_ptr<ReadableFile>, FileError> FaultInjectingFileSystem::openForReading(const Path& path,
                                                                                                 SymbolicLinks links) {
    if (auto fault = state_->fault(FileOperation::open, path)) return std::unexpected(*fault);
    auto file = inner_.openForReading(path, links);
    if (!file) return std::unexpected(file.error());
    // The wrapper makes later reads on the file meet the armed read faults.
    return std::make_unique<FaultyReadableFile>(std::move(*file), state_);
}

std::expected<std::unique_ptr<WritableFile>, FileError> FaultInjectingFileSystem::createExclusive(const Path& path,
                                                                                                  mode_t mode) {
    if (auto fault = state_->fault(FileOperation::open, path)) return std::unexpected(*fault);
    auto file = inner_.createExclusive(path, mode);
    if (!file) return std::unexpected(file.error());
    // Nothing of a new file is durable yet. Syncing the file saves its bytes, but until its folder
    // is synced too, a drop still deletes it by name.
    state_->track(path, 0, true);
    state_->nameMade(path);
    return std::make_unique<FaultyWritableFile>(std::move(*file), state_);
}

std::expected<std::unique_ptr<WritableFile>, FileError> FaultInjectingFileSystem::openForAppending(const Path& path) {
    if (auto fault = state_->fault(FileOperation::open, path)) return std::unexpected(*fault);
    // Asked before the open, which may create the file: afterwards a new file could not be told
    // from an old one. Going to the inner file system keeps this question out of the status count.
    auto before = inner_.status(path);
    auto file = inner_.openForAppending(path);
    if (!file) return std::unexpected(file.error());
    // What was there before this object wrote to it counts as durable.
    state_->track(path, before ? before->size : 0, false);
    if (!before) state_->nameMade(path);
    return std::make_unique<FaultyWritableFile>(std::move(*file), state_);
}

std::expected<void, FileError> FaultInjectingFileSystem::rename(const Path& from, const Path& to) {
    // Faults by path look at the source alone; failOn for the target does not stop the move.
    if (auto fault = state_->fault(FileOperation::rename, from)) return std::unexpected(*fault);
    // Must be asked before the move, after which the target exists in either case.
    const bool replaced = inner_.exists(to);
    auto moved = inner_.rename(from, to);
    if (moved) {
        state_->renamed(from, to, false);
        state_->nameMoved(from, to, replaced);
    }
    return moved;
}

std::expected<void, FileError> FaultInjectingFileSystem::renameNoReplace(const Path& from, const Path& to) {
    if (auto fault = state_->fault(FileOperation::rename, from)) return std::unexpected(*fault);
    auto moved = inner_.renameNoReplace(from, to);
    if (moved) {
        state_->renamed(from, to, false);
        // Never a replacement, since this rename succeeds only when the target was free.
        state_->nameMoved(from, to, false);
    }
    return moved;
}

std::expected<void, FileError> FaultInjectingFileSystem::exchange(const Path& first, const Path& second) {
    // Counts as a rename, so a fault armed for renames can hit an exchange; faults by path look at
    // the first name.
    if (auto fault = state_->fault(FileOperation::rename, first)) return std::unexpected(*fault);
    auto swapped = inner_.exchange(first, second);
    if (swapped) state_->exchanged(first, second);
    return swapped;
}

std::expected<void, FileError> FaultInjectingFileSystem::createSymbolicLink(const Path& target, const Path& linkPath) {
    if (auto fault = state_->fault(FileOperation::link, linkPath)) return std::unexpected(*fault);
    auto made = inner_.createSymbolicLink(target, linkPath);
    // Records the name but no size: a link has no written data to cut. The fault above is likewise
    // tested on the link's own path, not its target.
    if (made) state_->nameMade(linkPath);
    return made;
}

std::expected<FileLock, FileError> FaultInjectingFileSystem::lockExclusively(const Path& path) {
    // Taking a lock counts as an open, so it moves the place of faults armed for opens.
    if (auto fault = state_->fault(FileOperation::open, path)) return std::unexpected(*fault);
    return inner_.lockExclusively(path);
}

std::expected<void, FileError> FaultInjectingFileSystem::link(const Path& existing, const Path& newName) {
    if (auto fault = state_->fault(FileOperation::link, existing)) return std::unexpected(*fault);
    auto linked = inner_.link(existing, newName);
    if (linked) {
        // Both names now lead to the same data, so the synced size is copied, not moved. The new
        // name has no origin: a drop removes it and leaves the existing one.
        state_->renamed(existing, newName, true);
        state_->nameMade(newName);
    }
    return linked;
}

std::expected<void, FileError> FaultInjectingFileSystem::removeFile(const Path& path) {
    if (auto fault = state_->fault(FileOperation::remove, path)) return std::unexpected(*fault);
    auto removed = inner_.removeFile(path);
    // Forgets the path altogether, so a drop does not bring a removed file back, even when its
    // folder was never synced.
    if (removed) state_->removed(path);
    return removed;
}

std::expected<void, FileError> FaultInjectingFileSystem::removeTree(const Path& path) {
    if (auto fault = state_->fault(FileOperation::remove, path)) return std::unexpected(*fault);
    auto removed = inner_.removeTree(path);
    if (removed) state_->removed(path);
    return removed;
}

std::expected<bool, FileError> FaultInjectingFileSystem::removeFileInside(const Path& folder, const Path& relative) {
    const Path path = folder / relative;
    if (auto fault = state_->fault(FileOperation::remove, path)) return std::unexpected(*fault);
    auto removed = inner_.removeFileInside(folder, relative);
    // A successful answer of false leaves the record untouched.
    if (removed && *removed) state_->removed(path);
    return removed;
}

std::expected<void, FileError> FaultInjectingFileSystem::truncateFile(const Path& path, std::uint64_t size) {
    if (auto fault = state_->fault(FileOperation::truncate, path)) return std::unexpected(*fault);
    auto cut = inner_.truncateFile(path, size);
    if (cut) state_->truncated(path, size);
    return cut;
}

std::expected<void, FileError> FaultInjectingFileSystem::createFolder(const Path& path, mode_t mode) {
    if (auto fault = state_->fault(FileOperation::createFolder, path)) return std::unexpected(*fault);
    // Collected before the call, since afterwards the folders it made look like those already
    // there. With only "/a" present, "/a/b/c" yields "/a/b/c" and "/a/b". A relative path ends the
    // walk at its empty parent.
    std::vector<Path> missing;
    for (Path folder = path; !folder.empty() && !inner_.exists(folder); folder = folder.parent_path()) {
        missing.push_back(folder);
        // The root is its own parent, so without this the walk would not end if even the root were
        // reported missing.
        if (folder.parent_path() == folder) break;
    }
    auto made = inner_.createFolder(path, mode);
    for (const Path& folder : missing) {
        // Checked whatever the result, because a call that failed midway may have made the upper
        // folders.
        if (inner_.exists(folder)) state_->nameMade(folder);
    }
    return made;
}

std::expected<void, FileError> FaultInjectingFileSystem::syncFolder(const Path& path) {
    if (auto fault = state_->fault(FileOperation::syncFolder, path)) return std::unexpected(*fault);
    auto synced = inner_.syncFolder(path);
    if (synced) state_->folderSynced(path);
    return synced;
}

std::expected<void, FileError> FaultInjectingFileSystem::syncFileSystem(const Path& path) {
    // Shares the sync counter with syncFile and with syncs on open files.
    if (auto fault = state_->fault(FileOperation::sync, path)) return std::unexpected(*fault);
    auto synced = inner_.syncFileSystem(path);
    if (!synced) return synced;
    for (const auto& [file, size] : state_->trackedFiles()) {
        // The present size of each tracked file becomes its durable size; one whose status cannot
        // be read keeps its earlier size.
        if (auto now = inner_.status(file)) state_->synced(file, now->size);
    }
    state_->namesSynced();
    return synced;
}

std::expected<void, FileError> FaultInjectingFileSystem::syncFile(const Path& path) {
    if (auto fault = state_->fault(FileOperation::sync, path)) return std::unexpected(*fault);
    auto synced = inner_.syncFile(path);
    if (synced) {
        // Settles the bytes only; a new name still needs its folder synced to survive a drop.
        if (auto now = inner_.status(path)) state_->synced(path, now->size);
    }
    return synced;
}

std::expected<std::vector<std::string>, FileError> FaultInjectingFileSystem::listFolder(const Path& path,
                                                                                        HiddenEntries hidden) {
    if (auto fault = state_->fault(FileOperation::listFolder, path)) return std::unexpected(*fault);
    return inner_.listFolder(path, hidden);
}

std::expected<FileStatus, FileError> FaultInjectingFileSystem::statusIn(const OpenFolder& folder,
                                                                        const std::string& relative) {
    // statusIn, status, linkStatus, checkAccess and availableSpace share one counter, so a fault
    // armed for the nth status may hit any of them.
    if (auto fault = state_->fault(FileOperation::status, folder.path() / relative)) return std::unexpected(*fault);
    return inner_.statusIn(folder, relative);
}

std::expected<FileStatus, FileError> FaultInjectingFileSystem::status(const Path& path) {
    if (auto fault = state_->fault(FileOperation::status, path)) return std::unexpected(*fault);
    return inner_.status(path);
}

std::expected<FileStatus, FileError> FaultInjectingFileSystem::linkStatus(const Path& path) {
    if (auto fault = state_->fault(FileOperation::status, path)) return std::unexpected(*fault);
    return inner_.linkStatus(path);
}

std::expected<FileSystem::Path, FileError> FaultInjectingFileSystem::resolve(const Path& path) {
    if (auto fault = state_->fault(FileOperation::resolve, path)) return std::unexpected(*fault);
    return inner_.resolve(path);
}

std::expected<void, FileError> FaultInjectingFileSystem::checkAccess(const Path& path, FileAccess access) {
    if (auto fault = state_->fault(FileOperation::status, path)) return std::unexpected(*fault);
    return inner_.checkAccess(path, access);
}

std::expected<void, FileError> FaultInjectingFileSystem::setPermissions(const Path& path, mode_t mode) {
    if (auto fault = state_->fault(FileOperation::setPermissions, path)) return std::unexpected(*fault);
    return inner_.setPermissions(path, mode);
}

std::expected<FileSystem::Path, FileError> FaultInjectingFileSystem::readLink(const Path& path) {
    // Shares the counter of resolve.
    if (auto fault = state_->fault(FileOperation::resolve, path)) return std::unexpected(*fault);
    return inner_.readLink(path);
}

std::expected<void, FileError> FaultInjectingFileSystem::setModified(const Path& path, double unixSeconds) {
    if (auto fault = state_->fault(FileOperation::setTimes, path)) return std::unexpected(*fault);
    return inner_.setModified(path, unixSeconds);
}

std::expected<std::uint64_t, FileError> FaultInjectingFileSystem::availableSpace(const Path& path) {
    // Faults come before the preset value, so a failing path fails even while a free space is
    // being reported.
    if (auto fault = state_->fault(FileOperation::status, path)) return std::unexpected(*fault);
    {
        MutexLock lock(state_->mutex);
        // Returned for any path. The lock ends with this block, before the inner call.
        if (state_->availableSpace) return *state_->availableSpace;
    }
    return inner_.availableSpace(path);
}

void FaultInjectingFileSystem::reportAvailableSpace(std::optional<std::uint64_t> bytes) {
    MutexLock lock(state_->mutex);
    // An empty value hands the question back to the inner file system.
    state_->availableSpace = bytes;
}

std::expected<OpenFolder, FileError> FaultInjectingFileSystem::openFolder(const Path& path) {
    if (auto fault = state_->fault(FileOperation::open, path)) return std::unexpected(*fault);
    // The open folder is not wrapped: calls that use it come back through the methods below, which
    // ask for faults themselves.
    return inner_.openFolder(path);
}

std::expected<std::unique_ptr<ReadableFile>, FileError> FaultInjectingFileSystem::openForReadingIn(
    const OpenFolder& folder, const std::string& name) {
    if (auto fault = state_->fault(FileOperation::open, folder.path() / name)) return std::unexpected(*fault);
    auto file = inner_.openForReadingIn(folder, name);
    if (!file) return std::unexpected(file.error());
    return std::make_unique<FaultyReadableFile>(std::move(*file), state_);
}

std::expected<std::unique_ptr<WritableFile>, FileError> FaultInjectingFileSystem::createExclusiveIn(
    const OpenFolder& folder, const std::string& name, mode_t mode) {
    // Built from the folder's path so that files made through an open folder share the record and
    // the failing paths with those made by full path.
    const Path path = folder.path() / name;
    if (auto fault = state_->fault(FileOperation::open, path)) return std::unexpected(*fault);
    auto file = inner_.createExclusiveIn(folder, name, mode);
    if (!file) return std::unexpected(file.error());
    state_->track(path, 0, true);
    state_->nameMade(path);
    return std::make_unique<FaultyWritableFile>(std::move(*file), state_);
}

std::expected<void, FileError> FaultInjectingFileSystem::renameIn(const OpenFolder& folder, const std::string& from,
                                                                  const std::string& to) {
    const Path source = folder.path() / from;
    const Path target = folder.path() / to;
    if (auto fault = state_->fault(FileOperation::rename, source)) return std::unexpected(*fault);
    // As in rename, asked before the move and by full path.
    const bool replaced = inner_.exists(target);
    auto moved = inner_.renameIn(folder, from, to);
    if (moved) {
        state_->renamed(source, target, false);
        state_->nameMoved(source, target, replaced);
    }
    return moved;
}

std::expected<void, FileError> FaultInjectingFileSystem::removeFileIn(const OpenFolder& folder,
                                                                      const std::string& name) {
    const Path path = folder.path() / name;
    if (auto fault = state_->fault(FileOperation::remove, path)) return std::unexpected(*fault);
    auto removed = inner_.removeFileIn(folder, name);
    if (removed) state_->removed(path);
    return removed;
}

std::expected<void, FileError> FaultInjectingFileSystem::syncOpenFolder(const OpenFolder& folder) {
    // Moves the same counter as syncFolder, so a fault armed for folder syncs meets either form.
    if (auto fault = state_->fault(FileOperation::syncFolder, folder.path())) return std::unexpected(*fault);
    auto synced = inner_.syncOpenFolder(folder);
    if (synced) state_->folderSynced(folder.path());
    return synced;
}

std::expected<std::vector<std::string>, FileError> FaultInjectingFileSystem::listFolderIn(const OpenFolder& folder,
                                                                                          HiddenEntries hidden) {
    if (auto fault = state_->fault(FileOperation::listFolder, folder.path())) return std::unexpected(*fault);
    return inner_.listFolderIn(folder, hidden);
}

}  // namespace nolt
