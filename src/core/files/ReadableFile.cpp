#include "core/files/ReadableFile.h"

#include <cerrno>
#include <utility>

namespace nolt {

ReadableFile::ReadableFile(std::filesystem::path path, FileStatus status) : path_(std::move(path)), status_(status) {}

std::expected<std::size_t, FileError> ReadableFile::read(std::span<char> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        std::expected<std::size_t, int> got = readSome(buffer.subspan(done));
        if (!got) {
            if (got.error() == EINTR) continue;
            return std::unexpected(FileError::system(FileOperation::read, got.error(), path_));
        }
        if (*got == 0) break;
        done += *got;
    }
    return done;
}

}  // namespace nolt
