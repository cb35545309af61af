// The screening of a capture archive's entries, done from the central directory before a byte
// is extracted: only the bundle's own entries ("capture.json", "markers.json", "consent.json",
// "segments/NNNN.aac", "photos/<UPPER-CASE UUID>.jpg", and the folder entries "segments" and
// "photos"), no links or other special files, no name seen twice (in either letter case, so a
// case-insensitive disk cannot merge two), declared sizes within each kind's limit and a
// bounded total. Pure: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace nolt {

struct CaptureArchiveEntry {
    enum class Type { file, folder, symbolicLink, other };

    std::uint64_t index = 0;  // position in the central directory
    std::string path;
    Type type = Type::file;
    std::uint64_t declaredSize = 0;  // uncompressed, as the central directory says
    std::uint32_t permissions = 0;   // the Unix permission bits; 0 when none are recorded
};

struct CaptureArchiveScreen {
    enum class Kind { json, segment, photo };
    struct Accepted {
        std::uint64_t index = 0;
        std::string path;
        Kind kind = Kind::json;
        std::uint64_t declaredSize = 0;
    };

    static constexpr std::uint64_t maximumPhotoBytes = 4'194'304;
    static constexpr std::uint64_t maximumJSONBytes = 1'048'576;
    static constexpr std::uint64_t maximumSegmentBytes = 8'388'608;
    static constexpr std::uint64_t maximumTotalBytes = 2'147'483'648;
    static constexpr std::size_t maximumSegments = 4'096;
    static constexpr std::size_t maximumPhotos = 64;

    // The file entries to extract, in archive order, and the photo file names seen; none when
    // any entry is refused.
    std::vector<Accepted> files;
    std::set<std::string> photoNames;

    static std::optional<CaptureArchiveScreen> screen(std::span<const CaptureArchiveEntry> entries);
};

}  // namespace nolt
