// A folder held open by FileSystem::openFolder. The descriptor keeps naming the very folder that
// was opened whatever later happens to its path (renamed away, or a link swapped in for it), so
// the descriptor-relative operations (createExclusiveIn, renameIn, removeFileIn, syncOpenFolder)
// act inside that folder and nowhere else. `path()` is where it was opened, for messages only.
//
// Move-only; any thread, one at a time.
#pragma once

#include <filesystem>
#include <utility>

namespace nolt {

class FolderHandle {
public:
    FolderHandle(int descriptor, std::filesystem::path path) : descriptor_(descriptor), path_(std::move(path)) {}
    FolderHandle(FolderHandle&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle() { close(); }

    int descriptor() const { return descriptor_; }
    const std::filesystem::path& path() const { return path_; }

private:
    void close() noexcept;

    int descriptor_ = -1;
    std::filesystem::path path_;
};

}  // namespace nolt
