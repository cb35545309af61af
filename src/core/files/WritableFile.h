// An open file for writing, made by FileSystem::createExclusive or openForAppending. Owns its
// descriptor: destruction closes it without reporting (call close() to learn the outcome);
// not copyable. One thread at a time.
//
// append() writes a whole record or, as far as it can, nothing: it retries interrupted and
// short writes until every byte is in, and when a write fails part-way it cuts the file back to
// where the record began, so the next record never glues onto a torn one. If even that cut
// fails, the file stays marked torn and every later append first retries the cut and fails
// while it cannot be made. This assumes one writer per file, which Nolt keeps.
//
// Implementations supply the single-call primitives below; wrappers (fault injection) forward
// them to another WritableFile through its public operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string_view>

#include "core/files/FileError.h"

namespace nolt {

class ReadableFile;

class WritableFile {
public:
    explicit WritableFile(std::filesystem::path path);
    virtual ~WritableFile() = default;
    WritableFile(const WritableFile&) = delete;
    WritableFile& operator=(const WritableFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Appends every byte of `bytes` as one record. On failure the error's bytesWritten says how
    // much of the record had reached the file; those bytes are gone again when it returns
    // (unless the cut itself failed, see above).
    [[nodiscard]] std::expected<void, FileError> append(std::string_view bytes);

    // fsync: the bytes written so far are on the storage device once this succeeds. A failure
    // is returned, never swallowed; on Linux it means written data may be lost.
    [[nodiscard]] std::expected<void, FileError> sync();

    // Asks the system to start writing the bytes written so far to the device, without waiting
    // for it, so that a later sync of a large file has little left to do. Durable only after
    // a sync; a file system that cannot do this ignores it.
    void startWriteback() { startWritebackNow(); }

    // Closes the descriptor; later operations fail with EBADF. A close error is returned (the
    // descriptor is released all the same).
    [[nodiscard]] std::expected<void, FileError> close();

    // Cuts the file to `size` bytes; the next append writes at the new end.
    [[nodiscard]] std::expected<void, FileError> truncate(std::uint64_t size);

    // The file's current size.
    [[nodiscard]] std::expected<std::uint64_t, FileError> size();

    // Copies from `source`'s current position to its end, at most `maxBytes`, appending to this
    // file; returns the number of bytes copied. The source is read through its open
    // descriptor, so it is the file that was checked when it was opened. This default reads
    // and appends in blocks; implementations may copy inside the kernel.
    [[nodiscard]] virtual std::expected<std::uint64_t, FileError> copyFrom(ReadableFile& source,
                                                                           std::uint64_t maxBytes);

protected:
    // One write call: the count written (possibly short) or an errno.
    [[nodiscard]] virtual std::expected<std::size_t, int> writeSome(std::string_view bytes) = 0;
    // Each returns 0 or an errno.
    virtual int syncNow() = 0;
    virtual int closeNow() = 0;
    virtual int truncateNow(std::uint64_t size) = 0;
    [[nodiscard]] virtual std::expected<std::uint64_t, int> sizeNow() = 0;
    // A hint; implementations without one do nothing.
    virtual void startWritebackNow() {}

private:
    [[nodiscard]] std::expected<void, FileError> repairTornRecord();

    std::filesystem::path path_;
    // Bytes of a torn record still at the end of the file, while they could not be cut away.
    std::size_t tornBytes_ = 0;
};

}  // namespace nolt
