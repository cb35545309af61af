/*
 * Both kinds of write share one routine: it makes the target's folder, fills a temporary file
 * beside the target, and gives it the final name only once its content is synced. The bounded read
 * measures the file it has opened and accepts exactly that many bytes, and the verification builds
 * on it. Each call stops at its first failure and hands it back as a HandoffError. Nothing is kept
 * between calls, so what they share is the FileSystem passed in.
 */
#include "handoff/TransferDisk.h"

#include "core/base/UUID.h"

#include <cerrno>

#include <limits>
#include <memory>
#include <vector>

namespace nolt::TransferDisk {

namespace {

// Removes the temporary file on every exit that did not rename it away.
struct TemporaryFile {
    FileSystem& files;
    Path path;
    bool renamed = false;
    // Asks whether the file exists first, since an exit can come before it was ever created. A
    // destructor has no way to report a failed removal, so that result is dropped.
    ~TemporaryFile() {
        if (!renamed && files.exists(path)) {
            (void)files.removeFile(path);
        }
    }
};

// What happens when the target's name is already taken: replace overwrites it, keep makes the
// rename fail.
enum class Existing { replace, keep };

// The order is what makes the write durable: the bytes are synced before the rename, so the final
// name can't point at content still in flight, and the folders are synced after it, so the new
// name itself lasts.
std::expected<void, HandoffError> writeThrough(FileSystem& files, std::string_view bytes, const Path& target,
                                               Existing existing) {
    const Path parent = target.parent_path();
    if (auto made = createDirectory(files, parent); !made) {
        return made;
    }
    // Same folder as the target, because a rename can't cross volumes. Declared before the file
    // handle, so an early return destroys the handle first and removes the file after.
    TemporaryFile temporary{files, parent / ("." + UUID::random().text() + ".tmp")};
    auto file = files.createExclusive(temporary.path);
    if (!file) {
        // Only a full volume or quota is a lack of space; a folder that refuses the file says so.
        const FileError& refused = file.error();
        if (refused.reason == FileErrorReason::system &&
            (refused.errorNumber == ENOSPC || refused.errorNumber == EDQUOT)) {
            return handoffFailure(LocalHandoffError::storageFull);
        }
        return handoffFailure(refused);
    }
    if (auto written = (*file)->append(bytes); !written) {
        return handoffFailure(written.error());
    }
    if (auto synced = (*file)->sync(); !synced) {
        return handoffFailure(synced.error());
    }
    if (auto closed = (*file)->close(); !closed) {
        return handoffFailure(closed.error());
    }
    auto renamed = existing == Existing::replace ? files.rename(temporary.path, target)
                                                 : files.renameWithoutReplacing(temporary.path, target);
    if (!renamed) {
        return handoffFailure(renamed.error());
    }
    // Set before the folder syncs: the temporary name is gone by now. If a sync below fails, the
    // call returns an error although the target already has the new content.
    temporary.renamed = true;
    if (auto synced = syncDirectory(files, parent); !synced) {
        return synced;
    }
    // The entry that names the parent lives one folder up, and createDirectory syncs that only for
    // folders it made. For "data/x.json" the folder above "data" is an empty path, so "data" is
    // synced again instead.
    return syncDirectory(files, parent.parent_path().empty() ? parent : parent.parent_path());
}

}  // namespace

[[nodiscard]] std::expected<void, HandoffError> write(FileSystem& files, std::string_view bytes, const Path& target) {
    return writeThrough(files, bytes, target, Existing::replace);
}

[[nodiscard]] std::expected<void, HandoffError> writeNew(FileSystem& files, std::string_view bytes,
                                                         const Path& target) {
    return writeThrough(files, bytes, target, Existing::keep);
}

[[nodiscard]] std::expected<std::string, HandoffError> read(FileSystem& files, const Path& path, std::int64_t limit) {
    // Refusing the largest value keeps size + 1 below within the signed 64-bit range.
    if (limit < 1 || limit == std::numeric_limits<std::int64_t>::max()) {
        return handoffFailure(WatchTransferError::invalidPacket);
    }
    auto file = files.openForReading(path, SymbolicLinks::refuse);
    if (!file) {
        return handoffFailure(WatchTransferError::invalidPacket);
    }
    const std::uint64_t size = (*file)->status().size;
    if (size < 1 || size > static_cast<std::uint64_t>(limit)) {
        return handoffFailure(WatchTransferError::invalidPacket);
    }
    // One byte beyond the size seen at open tells a file that grew from one that did not.
    std::string bytes(size + 1, '\0');
    auto count = (*file)->read(bytes);
    if (!count) {
        return handoffFailure(count.error());
    }
    // With a size of 100 the buffer holds 101 bytes: a count of 101 means the file grew, 60 that
    // it shrank, and both are refused.
    if (*count != size) {
        return handoffFailure(WatchTransferError::invalidPacket);
    }
    bytes.resize(size);
    return bytes;
}

[[nodiscard]] std::expected<void, HandoffError> createDirectory(FileSystem& files, const Path& folder) {
    std::vector<Path> toSync;
    Path current = folder;
    // Climbs to the nearest existing ancestor. For /a/b/c with only /a present, toSync becomes
    // /a/b, then /a: the folders that gain an entry.
    while (!files.exists(current)) {
        Path parent = current.parent_path();
        // The root is its own parent and a relative path ends in an empty one; without this test
        // the climb would not end.
        if (parent.empty() || parent == current) {
            return handoffFailure(WatchTransferError::invalidCapture);
        }
        toSync.push_back(parent);
        current = std::move(parent);
    }
    if (auto made = files.createFolder(folder); !made) {
        return handoffFailure(made.error());
    }
    for (const Path& made : toSync) {
        if (auto synced = syncDirectory(files, made); !synced) {
            return synced;
        }
    }
    return {};
}

[[nodiscard]] std::expected<void, HandoffError> syncDirectory(FileSystem& files, const Path& folder) {
    if (auto synced = files.syncFolder(folder); !synced) {
        return handoffFailure(synced.error());
    }
    return {};
}

[[nodiscard]] std::expected<void, HandoffError> checkStorage(FileSystem& files, const Path& path, std::uint64_t bytes) {
    auto available = files.availableSpace(path);
    if (!available) {
        return handoffFailure(available.error());
    }
    // The first test guards the sum, which would otherwise wrap to a small number and pass. Asking
    // for 10,000,000 bytes needs 26,777,216 available.
    if (bytes > std::numeric_limits<std::uint64_t>::max() - kStorageMargin || *available < bytes + kStorageMargin) {
        return handoffFailure(LocalHandoffError::storageFull);
    }
    return {};
}

[[nodiscard]] std::expected<void, HandoffError> verifyFile(FileSystem& files, const Path& path,
                                                           const WatchTransferFile& descriptor) {
    std::expected<std::string, HandoffError> bytes = read(files, path, kVerifyLimit);
    std::expected<void, HandoffError> checked = bytes ? descriptor.verify(*bytes) : std::unexpected(bytes.error());
    if (checked) return checked;
    // The read and the descriptor both refuse with invalidPacket, so one translation covers them.
    // Any other error, such as a failed disk read, is returned unchanged.
    const auto* watch = std::get_if<WatchTransferError>(&checked.error());
    if (watch != nullptr && *watch == WatchTransferError::invalidPacket) {
        return handoffFailure(LocalHandoffError::segmentUnverified);
    }
    return checked;
}

}  // namespace nolt::TransferDisk
