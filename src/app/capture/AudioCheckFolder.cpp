#include "app/capture/AudioCheckFolder.h"

#include <unistd.h>

#include <cstdlib>

#include "core/base/UUID.h"

namespace nolt::AudioCheckFolder {

namespace {

constexpr mode_t kPrivate = 0700;

}  // namespace

std::filesystem::path temporaryFolder() {
    const char* configured = std::getenv("TMPDIR");
    if (configured && std::filesystem::path(configured).is_absolute()) return configured;
    return "/tmp";
}

[[nodiscard]] std::expected<Folder, FileError> create(FileSystem& files, const std::filesystem::path& temporary) {
    const std::string name = std::string(namePrefix) + UUID::random().text();
    // Made under a hidden name, which no sweep lists, and shown once its lock is held: a sweep
    // between the making and the lock would otherwise take the new folder.
    const std::filesystem::path making = temporary / ("." + name);
    const std::filesystem::path folder = temporary / name;
    if (std::expected<void, FileError> made = files.createFolder(making, kPrivate); !made) {
        return std::unexpected(made.error());
    }
    std::expected<FileLock, FileError> inUse = files.lockExclusively(making / inUseName);
    if (!inUse) {
        (void)files.removeTree(making);
        return std::unexpected(inUse.error());
    }
    if (std::expected<void, FileError> shown = files.renameNoReplace(making, folder); !shown) {
        (void)files.removeTree(making);
        return std::unexpected(shown.error());
    }
    return Folder{folder, std::move(*inUse)};
}

int removeLeftovers(FileSystem& files, const std::filesystem::path& temporary) {
    std::expected<std::vector<std::string>, FileError> names = files.listFolder(temporary, HiddenEntries::skip);
    if (!names) return 0;
    int removed = 0;
    for (const std::string& name : *names) {
        if (!name.starts_with(namePrefix)) continue;
        const std::filesystem::path folder = temporary / name;
        std::expected<FileStatus, FileError> status = files.linkStatus(folder);
        if (!status || !status->isDirectory() || status->owner != ::getuid()) continue;
        // A check that runs holds the lock; a folder it cannot be taken in stays.
        std::expected<FileLock, FileError> unused = files.lockExclusively(folder / inUseName);
        if (!unused) continue;
        if (files.removeTree(folder)) ++removed;
    }
    return removed;
}

}  // namespace nolt::AudioCheckFolder
