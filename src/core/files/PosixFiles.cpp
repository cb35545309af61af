#include "core/files/PosixFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace nolt {

namespace {

// Large enough that a copy takes few calls, small enough to stay inside ssize_t on any kernel.
constexpr std::uint64_t kCopyChunk = 1u << 30;

}  // namespace

FileStatus fileStatusOf(const struct stat& info) {
    FileStatus status;
    if (S_ISREG(info.st_mode))
        status.type = FileType::regular;
    else if (S_ISDIR(info.st_mode))
        status.type = FileType::directory;
    else if (S_ISLNK(info.st_mode))
        status.type = FileType::symbolicLink;
    status.size = static_cast<std::uint64_t>(info.st_size);
    status.modified = static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
    status.device = static_cast<std::uint64_t>(info.st_dev);
    status.inode = static_cast<std::uint64_t>(info.st_ino);
    status.permissions = info.st_mode & 07777;
    status.owner = info.st_uid;
    return status;
}

PosixReadableFile::PosixReadableFile(std::filesystem::path path, FileStatus status, int descriptor)
    : ReadableFile(std::move(path), status), descriptor_(descriptor) {}

PosixReadableFile::~PosixReadableFile() { ::close(descriptor_); }

std::expected<std::size_t, int> PosixReadableFile::readSome(std::span<char> buffer) {
    ssize_t got = ::read(descriptor_, buffer.data(), buffer.size());
    if (got < 0) return std::unexpected(errno);
    return static_cast<std::size_t>(got);
}

PosixWritableFile::PosixWritableFile(std::filesystem::path path, int descriptor)
    : WritableFile(std::move(path)), descriptor_(descriptor) {}

PosixWritableFile::~PosixWritableFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::expected<std::size_t, int> PosixWritableFile::writeSome(std::string_view bytes) {
    ssize_t wrote = ::write(descriptor_, bytes.data(), bytes.size());
    if (wrote < 0) return std::unexpected(errno);
    return static_cast<std::size_t>(wrote);
}

int PosixWritableFile::syncNow() { return ::fsync(descriptor_) == 0 ? 0 : errno; }

void PosixWritableFile::startWritebackNow() { (void)::sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE); }

int PosixWritableFile::closeNow() {
    if (descriptor_ < 0) return EBADF;
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    int result = ::close(descriptor_);
    descriptor_ = -1;
    return result == 0 ? 0 : errno;
}

int PosixWritableFile::truncateNow(std::uint64_t size) {
    if (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0) return errno;
    // Without O_APPEND the offset would stay past the cut and leave a hole.
    if (::lseek(descriptor_, static_cast<off_t>(size), SEEK_SET) < 0) return errno;
    return 0;
}

std::expected<std::uint64_t, int> PosixWritableFile::sizeNow() {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) return std::unexpected(errno);
    return static_cast<std::uint64_t>(info.st_size);
}

std::expected<std::uint64_t, FileError> PosixWritableFile::copyFrom(ReadableFile& source, std::uint64_t maxBytes) {
    std::uint64_t copied = 0;
    if (source.descriptor() >= 0) {
        while (copied < maxBytes) {
            auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes - copied, kCopyChunk));
            ssize_t moved = ::copy_file_range(source.descriptor(), nullptr, descriptor_, nullptr, chunk, 0);
            if (moved > 0) {
                copied += static_cast<std::uint64_t>(moved);
                continue;
            }
            if (moved == 0) return copied;
            if (errno == EINTR) continue;
            // Kernel copies are refused across some file systems and onto appending descriptors;
            // blocks do the rest from the same positions.
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) break;
            return std::unexpected(FileError::system(FileOperation::write, errno, path()));
        }
        if (copied == maxBytes) return copied;
    }
    auto rest = WritableFile::copyFrom(source, maxBytes - copied);
    if (!rest) return rest;
    return copied + *rest;
}

}  // namespace nolt
