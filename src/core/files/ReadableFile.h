// An open regular file for reading, made by FileSystem::openForReading. Its status was taken
// with fstat on the open descriptor, so it describes the very file that reads return, whatever
// happened to its name since. Owns its descriptor (closed on destruction); not copyable. One
// thread at a time.
//
// Implementations supply readSome() (one read call); read() around it retries interrupted and
// short reads.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <span>

#include "core/files/FileError.h"
#include "core/files/FileStatus.h"

namespace nolt {

class ReadableFile {
public:
    ReadableFile(std::filesystem::path path, FileStatus status);
    virtual ~ReadableFile() = default;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The status of the opened file at the time it was opened.
    const FileStatus& status() const { return status_; }

    // Reads into `buffer` from the current position until it is full or the file ends; returns
    // the number of bytes read, less than buffer.size() only at the end of the file.
    [[nodiscard]] std::expected<std::size_t, FileError> read(std::span<char> buffer);

    // The descriptor, for copies that stay inside the kernel; -1 when the file has none (a
    // wrapper). Still owned by this object.
    virtual int descriptor() const { return -1; }

protected:
    // One read of at most buffer.size() bytes: the count (0 at the end) or an errno.
    [[nodiscard]] virtual std::expected<std::size_t, int> readSome(std::span<char> buffer) = 0;

private:
    std::filesystem::path path_;
    FileStatus status_;
};

}  // namespace nolt
