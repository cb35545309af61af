// What the handoff tests share: a valid sidecar, JPEG-shaped bytes, a recorder that fills a
// bundle through the recording side's own operations, ZIP archives made with libzip, and byte
// patches of an archive's headers for the archives no honest writer makes.
#pragma once

#include "core/base/Clock.h"
#include "core/files/PosixFileSystem.h"
#include "handoff/CaptureBundle.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::test {

// 2026-03-05 14:04:05 UTC.
inline constexpr Timestamp kStart{794'412'245.0};

CaptureSidecar sampleSidecar(UUID id = UUID::random());
// `size` bytes that begin FF D8 FF and end FF D9, the rest drawn from `seed`.
std::string jpegBytes(std::size_t size, std::uint32_t seed = 1);

// A finished bundle as a recorder makes it: `segments` files from 0001, markers, consent and
// `photos` photos added while it ran, then ended.
CaptureBundle recordBundle(FileSystem& files, const std::filesystem::path& parent, int segments, int photos,
                           std::size_t segmentBytes = 2'000, std::size_t photoBytes = 3'000);

struct FixedClock final : Clock {
    Timestamp time;
    explicit FixedClock(Timestamp t) : time(t) {}
    Timestamp now() const override { return time; }
    double monotonicSeconds() const override { return 0; }
};

// The running system's files on a volume that reports `available` bytes free.
class SpaceLimitedFileSystem final : public FileSystem {
public:
    explicit SpaceLimitedFileSystem(std::uint64_t available) : available_(available) {}

    std::expected<std::unique_ptr<ReadableFile>, FileError> openForReading(const Path& p, SymbolicLinks l) override {
        return inner_.openForReading(p, l);
    }
    std::expected<std::unique_ptr<WritableFile>, FileError> createExclusive(const Path& p, mode_t m) override {
        return inner_.createExclusive(p, m);
    }
    std::expected<std::unique_ptr<WritableFile>, FileError> openForAppending(const Path& p) override {
        return inner_.openForAppending(p);
    }
    std::expected<void, FileError> rename(const Path& a, const Path& b) override { return inner_.rename(a, b); }
    std::expected<void, FileError> renameNoReplace(const Path& a, const Path& b) override {
        return inner_.renameNoReplace(a, b);
    }
    std::expected<void, FileError> link(const Path& a, const Path& b) override { return inner_.link(a, b); }
    std::expected<void, FileError> removeFile(const Path& p) override { return inner_.removeFile(p); }
    std::expected<void, FileError> removeTree(const Path& p) override { return inner_.removeTree(p); }
    std::expected<void, FileError> truncateFile(const Path& p, std::uint64_t n) override {
        return inner_.truncateFile(p, n);
    }
    std::expected<void, FileError> createFolder(const Path& p, mode_t m) override { return inner_.createFolder(p, m); }
    std::expected<void, FileError> syncFolder(const Path& p) override { return inner_.syncFolder(p); }
    std::expected<void, FileError> syncFile(const Path& p) override { return inner_.syncFile(p); }
    std::expected<std::vector<std::string>, FileError> listFolder(const Path& p, HiddenEntries h) override {
        return inner_.listFolder(p, h);
    }
    std::expected<FileStatus, FileError> status(const Path& p) override { return inner_.status(p); }
    std::expected<FileStatus, FileError> linkStatus(const Path& p) override { return inner_.linkStatus(p); }
    std::expected<Path, FileError> resolve(const Path& p) override { return inner_.resolve(p); }
    std::expected<void, FileError> setModified(const Path& p, double t) override { return inner_.setModified(p, t); }
    std::expected<std::uint64_t, FileError> availableSpace(const Path&) override { return available_; }

private:
    PosixFileSystem inner_;
    std::uint64_t available_;
};

// One entry of an archive made in a test.
struct ZipEntry {
    std::string name;
    std::string bytes;
    enum class Kind { file, folder, symbolicLink } kind = Kind::file;
    std::uint8_t system = 3;  // the archiver's system: Unix
};
void writeZip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries, bool deflate = true);

// Header fields of an archive's local headers and central-directory records.
enum class ZipField { uncompressedSize, crc, name };
// Changes the field of the entry called `name` in the local header, the central directory or
// both (a name is replaced by one of the same length).
void patchZip(std::string& archive, std::string_view name, ZipField field, std::string_view value, bool local,
              bool central);
void patchZip(std::string& archive, std::string_view name, ZipField field, std::uint32_t value, bool local,
              bool central);

// The names in a folder, hidden ones included.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

}  // namespace nolt::test
