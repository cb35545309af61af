/*
 * Builds the inputs of the handoff tests: finished capture bundles on disk, and ZIP archives that
 * can then be made to lie about themselves. recordBundle drives CaptureBundle from creation to the
 * final sidecar, and writeZip lets libzip produce a regular archive. The patchZip functions work
 * on an archive's bytes in memory, finding headers through eachHeader and overwriting fields
 * without changing the length.
 */
#include "HandoffFixtures.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace nolt::test {

CaptureSidecar sampleSidecar(UUID id) {
    return CaptureSidecar::make(id, CaptureSidecar::DeviceKind::iphone, "Ada's iPhone", "1.4 (210)", kStart,
                                "Europe/Berlin", CaptureSidecar::AudioDescription::adtsMono());
}

// The markers are written over the random bytes, so `size` must be at least 4; that gives FF D8 FF
// D9. The random middle makes it a JPEG by its ends, not a picture that decodes.
std::string jpegBytes(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    std::mt19937 random(seed);
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    bytes[0] = '\xFF';
    bytes[1] = '\xD8';
    bytes[2] = '\xFF';
    bytes[size - 2] = '\xFF';
    bytes[size - 1] = '\xD9';
    return bytes;
}

// Failures abort because a gtest ASSERT needs a void function and there is no bundle to return.
// The sidecar gets a random id by default, so several bundles can share one parent.
CaptureBundle recordBundle(FileSystem& files, const std::filesystem::path& parent, int segments, int photos,
                           std::size_t segmentBytes, std::size_t photoBytes) {
    CaptureSidecar sidecar = sampleSidecar();
    auto bundle = CaptureBundle::create(parent, sidecar, files);
    if (!bundle) {
        ADD_FAILURE() << handoffMessage(bundle.error());
        std::abort();
    }
    for (int i = 0; i < segments; ++i) {
        // Segments are filled with a, b, c and so on, which gives the first 26 different content.
        std::string audio(segmentBytes, static_cast<char>('a' + i % 26));
        writeFile(*bundle->nextSegmentURL(), audio);
    }
    for (int i = 0; i < photos; ++i) {
        // The seed i + 1 makes the photos differ. Odd ones get a caption: with three photos, just
        // the second has one, "Whiteboard 1", at 10.0.
        auto photo =
            bundle->addPhoto(jpegBytes(photoBytes, static_cast<std::uint32_t>(i + 1)), i * 10.0,
                             i % 2 ? std::optional<std::string>("Whiteboard " + std::to_string(i)) : std::nullopt);
        if (!photo) {
            ADD_FAILURE() << handoffMessage(photo.error());
            std::abort();
        }
    }
    (void)bundle->writeMarkers({{12.5, "Decision", CaptureMarker::Source::iphone}});
    (void)bundle->writeConsent(HandoffConsent{.status = "verbalConsent", .statusChangedAt = kStart + 3});
    // Read back instead of reusing the local sidecar, so that changes made to it by the calls
    // above are kept when the end is added.
    auto finished = bundle->readSidecar();
    finished->endedAt = kStart + 3600;
    if (auto written = bundle->writeSidecar(*finished); !written) {
        ADD_FAILURE() << handoffMessage(written.error());
        std::abort();
    }
    return *bundle;
}

void writeZip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries, bool deflate) {
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    for (const ZipEntry& entry : entries) {
        zip_int64_t index;
        if (entry.kind == ZipEntry::Kind::folder) {
            index = zip_dir_add(zip, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The source points at the entry's own bytes and the 0 leaves them with the caller.
            // libzip reads them in zip_close, so `entries` must stay unchanged until then.
            zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
            index = zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
            ASSERT_GE(index, 0) << zip_strerror(zip);
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        }
        ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(zip);
        // A Unix mode belongs in the upper 16 bits of the attributes: a regular file with 0644 is
        // 0x81A4, stored as 0x81A40000. A symbolic link is added like a file, and this mode is
        // what marks it as a link.
        const std::uint32_t type = entry.kind == ZipEntry::Kind::symbolicLink ? S_IFLNK | 0777
                                   : entry.kind == ZipEntry::Kind::folder     ? S_IFDIR | 0755
                                                                              : S_IFREG | 0644;
        zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, entry.system, type << 16);
    }
    ASSERT_EQ(zip_close(zip), 0) << zip_strerror(zip);
}

namespace {

// ZIP numbers are little-endian: 0x01020304 is stored as 04 03 02 01.
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint16_t get16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Calls `change(headerStart, nameOffset)` for every header of `name` of the chosen kinds.
template <class Change>
void eachHeader(std::string& archive, std::string_view name, bool local, bool central, Change change) {
    // The second number is the size of the header's fixed part, after which the name begins.
    const std::pair<std::string_view, std::size_t> kinds[] = {{"PK\x03\x04", 30}, {"PK\x01\x02", 46}};
    for (int k = 0; k < 2; ++k) {
        if ((k == 0 && !local) || (k == 1 && !central)) continue;
        const auto [signature, fixed] = kinds[k];
        const std::size_t nameLengthAt = k == 0 ? 26 : 28;
        // Searches for signature bytes instead of walking the archive's structure, so file data
        // may match by chance; the name comparison sorts that out. `change` must keep the
        // archive's length, or the offsets go wrong.
        for (std::size_t at = archive.find(signature); at != std::string::npos; at = archive.find(signature, at + 4)) {
            if (at + fixed > archive.size()) break;
            const std::size_t length = get16(archive, at + nameLengthAt);
            // compare() clips at the end of the archive, so the stated length is tested as well.
            if (archive.compare(at + fixed, length, name) == 0 && length == name.size()) change(at, k == 0, fixed);
        }
    }
}

}  // namespace

void patchZip(std::string& archive, std::string_view name, ZipField field, std::string_view value, bool local,
              bool central) {
    ASSERT_EQ(field, ZipField::name);
    ASSERT_EQ(value.size(), name.size());
    // A copy, since `name` could be a view into the bytes being replaced.
    const std::string original(name);
    eachHeader(archive, original, local, central,
               [&](std::size_t at, bool, std::size_t fixed) { archive.replace(at + fixed, value.size(), value); });
}

void patchZip(std::string& archive, std::string_view name, ZipField field, std::uint32_t value, bool local,
              bool central) {
    eachHeader(archive, name, local, central, [&](std::size_t at, bool isLocal, std::size_t) {
        // The compressed size lies between the two fields, so the uncompressed size is 8 bytes
        // past the CRC: at 22 in a local header and 24 in a central one.
        const std::size_t crcAt = isLocal ? 14 : 16;
        put32(archive, at + (field == ZipField::crc ? crcAt : crcAt + 8), value);
    });
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Directory order is unspecified; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace nolt::test
