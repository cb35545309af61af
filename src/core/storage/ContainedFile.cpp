#include "core/storage/ContainedFile.h"

#include "core/files/SafePath.h"

namespace nolt::ContainedFile {

[[nodiscard]] std::expected<std::unique_ptr<ReadableFile>, Refusal> open(FileSystem& files,
                                                                         const std::filesystem::path& folder,
                                                                         std::string_view relative) {
    const std::optional<std::filesystem::path> path = SafePath::join(folder, relative);
    if (!path) {
        return std::unexpected(Refusal::outside);
    }
    std::expected<std::unique_ptr<ReadableFile>, FileError> opened = files.openForReading(*path, SymbolicLinks::refuse);
    if (!opened) {
        return std::unexpected(Refusal::unavailable);
    }
    const std::expected<bool, FileError> inside = SafePath::resolvesInside(files, folder, *path);
    if (!inside) {
        return std::unexpected(Refusal::unavailable);
    }
    if (!*inside) {
        return std::unexpected(Refusal::outside);
    }
    // The name may have been pointed elsewhere between the open and the checks above.
    const std::expected<FileStatus, FileError> named = files.linkStatus(*path);
    const FileStatus& held = (*opened)->status();
    if (!named || !named->isRegular() || named->device != held.device || named->inode != held.inode) {
        return std::unexpected(Refusal::unavailable);
    }
    return std::move(*opened);
}

[[nodiscard]] std::expected<std::uint64_t, FileError> copyInto(FileSystem& files, ReadableFile& source,
                                                               std::uint64_t maxBytes,
                                                               const std::filesystem::path& target, mode_t mode) {
    std::expected<std::unique_ptr<WritableFile>, FileError> out = files.createExclusive(target, mode);
    if (!out) {
        return std::unexpected(out.error());
    }
    const std::expected<std::uint64_t, FileError> copied = (*out)->copyFrom(source, maxBytes);
    if (!copied) {
        return copied;
    }
    if (std::expected<void, FileError> synced = (*out)->sync(); !synced) {
        return std::unexpected(synced.error());
    }
    if (std::expected<void, FileError> closed = (*out)->close(); !closed) {
        return std::unexpected(closed.error());
    }
    return copied;
}

}  // namespace nolt::ContainedFile
