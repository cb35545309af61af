// Holds a model's partial file for one download, so that two downloads of one model never
// write the same ".part" file: a guard in this process (the claimed paths) and an exclusive
// lock (FileSystem::lockExclusively) on the partial file itself, which another process's
// download also takes. A second claim fails at once rather than waiting.
//
// The lock lives on the file's inode: the holder never removes or replaces the partial file
// while downloading (it truncates instead), except in its last step (rename into place, or
// deletion after a failed check); a claim that locked a name another holder had just renamed
// or deleted notices the changed identity and locks the new file instead.
//
// Move-only; released when destroyed. Any thread.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>

#include "core/files/FileError.h"
#include "core/files/FileLock.h"

namespace nolt {

class FileSystem;

class PartialDownloadLock {
public:
    enum class Failure { busy, file };

    // Creates the partial file at `path` when missing and locks it, through `files`. Fails with
    // `busy` (and no FileError) while another holder keeps it.
    [[nodiscard]] static std::expected<PartialDownloadLock, std::pair<Failure, FileError>> acquire(
        FileSystem& files, const std::filesystem::path& path);

    PartialDownloadLock(PartialDownloadLock&& other) noexcept;
    PartialDownloadLock& operator=(PartialDownloadLock&& other) noexcept;
    PartialDownloadLock(const PartialDownloadLock&) = delete;
    PartialDownloadLock& operator=(const PartialDownloadLock&) = delete;
    ~PartialDownloadLock();

private:
    PartialDownloadLock(std::filesystem::path path, FileLock lock) : path_(std::move(path)), lock_(std::move(lock)) {}
    void release() noexcept;

    std::filesystem::path path_;
    std::optional<FileLock> lock_;
};

}  // namespace nolt
