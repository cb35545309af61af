#include "core/files/WritableFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "core/files/ReadableFile.h"

namespace nolt {

namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;

}  // namespace

WritableFile::WritableFile(std::filesystem::path path) : path_(std::move(path)) {}

std::expected<void, FileError> WritableFile::append(std::string_view bytes) {
    if (auto repaired = repairTornRecord(); !repaired) return repaired;
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::expected<std::size_t, int> wrote = writeSome(bytes.substr(done));
        if (wrote && *wrote > 0) {
            done += *wrote;
            continue;
        }
        if (!wrote && wrote.error() == EINTR) continue;
        // A write that takes no byte without an error would loop for ever; treat it as full.
        FileError error = FileError::system(FileOperation::write, wrote ? ENOSPC : wrote.error(), path_);
        error.bytesWritten = done;
        tornBytes_ = done;
        (void)repairTornRecord();  // if it fails now, the next append tries again first
        return std::unexpected(error);
    }
    return {};
}

std::expected<void, FileError> WritableFile::repairTornRecord() {
    if (tornBytes_ == 0) return {};
    // The torn record's bytes are the last ones of the file: there is one writer.
    std::expected<std::uint64_t, FileError> end = size();
    if (!end) return std::unexpected(end.error());
    if (int error = truncateNow(*end - std::min<std::uint64_t>(*end, tornBytes_)); error != 0) {
        return std::unexpected(FileError::system(FileOperation::truncate, error, path_));
    }
    tornBytes_ = 0;
    return {};
}

std::expected<void, FileError> WritableFile::sync() {
    int error;
    do {
        error = syncNow();
    } while (error == EINTR);
    if (error != 0) return std::unexpected(FileError::system(FileOperation::sync, error, path_));
    return {};
}

std::expected<void, FileError> WritableFile::close() {
    if (int error = closeNow(); error != 0) {
        return std::unexpected(FileError::system(FileOperation::close, error, path_));
    }
    return {};
}

std::expected<void, FileError> WritableFile::truncate(std::uint64_t size) {
    if (int error = truncateNow(size); error != 0) {
        return std::unexpected(FileError::system(FileOperation::truncate, error, path_));
    }
    tornBytes_ = 0;
    return {};
}

std::expected<std::uint64_t, FileError> WritableFile::size() {
    std::expected<std::uint64_t, int> size = sizeNow();
    if (!size) return std::unexpected(FileError::system(FileOperation::status, size.error(), path_));
    return *size;
}

std::expected<std::uint64_t, FileError> WritableFile::copyFrom(ReadableFile& source, std::uint64_t maxBytes) {
    std::array<char, kCopyBlock> block;
    std::uint64_t copied = 0;
    while (copied < maxBytes) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), maxBytes - copied));
        std::expected<std::size_t, FileError> got = source.read(std::span(block.data(), want));
        if (!got) return std::unexpected(got.error());
        if (*got == 0) break;
        if (auto written = append(std::string_view(block.data(), *got)); !written) {
            return std::unexpected(written.error());
        }
        copied += *got;
        if (*got < want) break;
    }
    return copied;
}

}  // namespace nolt
