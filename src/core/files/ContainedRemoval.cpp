/*
 * Walks down to the file's parent one descriptor at a time, then unlinks the last name relative to
 * it.
 */
#include "core/files/ContainedRemoval.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/files/SafePath.h"

namespace nolt::ContainedRemoval {

namespace {

// O_PATH: the descriptor only anchors the next step, so no read access is needed or taken.
int openFolder(int at, const char* name) {
    int fd;
    do {
        fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

std::expected<void, FileError> removeFile(const std::filesystem::path& folder, std::string_view relative) {
    const std::optional<std::filesystem::path> joined = SafePath::join(folder, relative);
    const std::filesystem::path shown = folder / std::filesystem::path(relative);
    if (!joined) return std::unexpected(FileError::system(FileOperation::remove, EINVAL, shown));
    std::vector<std::string> steps;
    for (const std::filesystem::path& step : joined->lexically_relative(folder)) steps.push_back(step.string());
    int at = openFolder(AT_FDCWD, folder.c_str());
    if (at < 0) return std::unexpected(FileError::system(FileOperation::remove, errno, shown));
    // For "a/b/c.txt" the loop opens a, then b, and leaves c.txt to unlinkat; a single name skips
    // the loop.
    for (std::size_t index = 0; index + 1 < steps.size(); ++index) {
        const int next = openFolder(at, steps[index].c_str());
        // Saved before close, which may overwrite errno. The old descriptor is closed before the
        // check, so neither outcome leaks it.
        const int error = errno;
        ::close(at);
        if (next < 0) return std::unexpected(FileError::system(FileOperation::remove, error, shown));
        at = next;
    }
    // With flags 0 unlinkat refuses a directory, so only a non-folder can go.
    const int result = ::unlinkat(at, steps.back().c_str(), 0);
    const int error = errno;
    ::close(at);
    if (result != 0) return std::unexpected(FileError::system(FileOperation::remove, error, shown));
    return {};
}

}  // namespace nolt::ContainedRemoval
