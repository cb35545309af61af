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
