// The folder of the built-in writer's downloaded models: the library's "models" folder. A
// complete model is its file name directly in the folder; a download in progress is the same
// name followed by ".part". A model counts as downloaded when its complete file has the
// expected size (never re-hashed: a complete file only appears after verification).
//
// The library's backup leaves this folder out itself (Linux has no per-folder backup flag).
// Holds no state beyond its root; any thread. The FileSystem must outlive it.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>

#include "app/speech/GGUFFile.h"
#include "core/files/FileSystem.h"

namespace nolt {

class LocalModelStore {
public:
    static constexpr std::string_view kFolderName = "models";
    static constexpr std::string_view kPartialSuffix = ".part";

    // The store of the library at `libraryFolder`.
    LocalModelStore(FileSystem& files, const std::filesystem::path& libraryFolder);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path completeFile(const GGUFFile& file) const { return root_ / file.fileName; }
    std::filesystem::path partialFile(const GGUFFile& file) const;

    // Creates the folder and its missing parents.
    [[nodiscard]] std::expected<void, FileError> prepareRoot();
    // The size of the file at `path`; none when it cannot be read.
    std::optional<std::int64_t> size(const std::filesystem::path& path) const;
    bool isDownloaded(const GGUFFile& file) const { return size(completeFile(file)) == file.sizeBytes; }
    // Removes the complete file, then the partial file; missing files are no error, and a
    // failure on the first leaves the second.
    [[nodiscard]] std::expected<void, FileError> remove(const GGUFFile& file);

    FileSystem& files() const { return files_; }

private:
    FileSystem& files_;
    std::filesystem::path root_;
};

}  // namespace nolt
