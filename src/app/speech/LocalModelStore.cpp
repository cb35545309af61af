/*
 * Works on bare paths below the root and remembers nothing about the files, so sizes and removals
 * reflect what the file system reports at the moment of the call.
 */
#include "app/speech/LocalModelStore.h"

namespace nolt {

LocalModelStore::LocalModelStore(FileSystem& files, const std::filesystem::path& libraryFolder)
    : files_(files), root_(libraryFolder / kFolderName) {}

std::filesystem::path LocalModelStore::partialFile(const GGUFFile& file) const {
    return root_ / (file.fileName + std::string(kPartialSuffix));
}

std::expected<void, FileError> LocalModelStore::prepareRoot() {
    return files_.createFolderDurably(root_, FileModes::privateFolder, root_.parent_path());
}

std::optional<std::int64_t> LocalModelStore::size(const std::filesystem::path& path) const {
    std::expected<FileStatus, FileError> status = files_.status(path);
    if (!status) return std::nullopt;
    return static_cast<std::int64_t>(status->size);
}

std::expected<void, FileError> LocalModelStore::remove(const GGUFFile& file) {
    for (const std::filesystem::path& path : {completeFile(file), partialFile(file)}) {
        std::expected<void, FileError> removed = files_.removeFile(path);
        // A file that is not there is passed over, so the loop still reaches the partial file when
        // no complete one exists.
        if (!removed && !removed.error().notFound()) return removed;
    }
    return {};
}

}  // namespace nolt
