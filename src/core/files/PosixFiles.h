// The descriptor-owning file handles of PosixFileSystem, and the conversion of a stat buffer.
// Used by PosixFileSystem only; callers see them as ReadableFile and WritableFile.
#pragma once

#include <sys/stat.h>

#include "core/files/ReadableFile.h"
#include "core/files/WritableFile.h"

namespace nolt {

FileStatus fileStatusOf(const struct stat& info);

// A descriptor open for reading; closes it on destruction.
class PosixReadableFile final : public ReadableFile {
public:
    PosixReadableFile(std::filesystem::path path, FileStatus status, int descriptor);
    ~PosixReadableFile() override;

    int descriptor() const override { return descriptor_; }

protected:
    [[nodiscard]] std::expected<std::size_t, int> readSome(std::span<char> buffer) override;

private:
    int descriptor_;
};

// A descriptor open for writing; closes it on destruction unless close() ran. Copies from a
// descriptor-backed source with copy_file_range, falling back to blocks where the kernel
// cannot (another file system, an appending descriptor).
class PosixWritableFile final : public WritableFile {
public:
    PosixWritableFile(std::filesystem::path path, int descriptor);
    ~PosixWritableFile() override;

    [[nodiscard]] std::expected<std::uint64_t, FileError> copyFrom(ReadableFile& source,
                                                                   std::uint64_t maxBytes) override;

protected:
    [[nodiscard]] std::expected<std::size_t, int> writeSome(std::string_view bytes) override;
    int syncNow() override;
    void startWritebackNow() override;
    int closeNow() override;
    int truncateNow(std::uint64_t size) override;
    [[nodiscard]] std::expected<std::uint64_t, int> sizeNow() override;

private:
    int descriptor_;
};

}  // namespace nolt
