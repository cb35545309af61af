// A folder held open by its descriptor, made by FileSystem::openFolder: the operations that
// take it act on names inside this very folder, whatever its path names since, so a folder
// swapped for a symbolic link after the open is never entered. Owns the descriptor (closed on
// destruction); movable, not copyable. One thread at a time.
#pragma once

#include <filesystem>
#include <utility>

namespace nolt {

class OpenFolder {
public:
    OpenFolder(std::filesystem::path path, int descriptor) : path_(std::move(path)), descriptor_(descriptor) {}
    ~OpenFolder();
    OpenFolder(OpenFolder&& other) noexcept
        : path_(std::move(other.path_)), descriptor_(std::exchange(other.descriptor_, -1)) {}
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    // The path it was opened by, for messages.
    const std::filesystem::path& path() const { return path_; }
    // -1 for a folder opened by a wrapper that keeps none.
    int descriptor() const { return descriptor_; }

private:
    std::filesystem::path path_;
    int descriptor_;
};

}  // namespace nolt
