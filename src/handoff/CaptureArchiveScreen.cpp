/*
 * Turns a list of archive entries into either a complete extraction list or nothing. The path
 * helpers decide which kind of entry a path can be, and screen makes one pass with them: folded
 * name, entry type, kind, that kind's size limit, then the running totals. The first refusal drops
 * everything gathered so far, so a caller never gets a partial list. An empty list of entries is
 * accepted and gives an empty result.
 */
#include "handoff/CaptureArchiveScreen.h"

#include "handoff/CapturePhoto.h"

#include <string_view>

namespace nolt {

namespace {

bool isSegmentPath(std::string_view path) {
    // "segments/" + four ASCII digits + ".aac".
    constexpr std::string_view prefix = "segments/";
    // The 8 is four digits plus the four characters of ".aac", so "segments/0001.aac" has to be
    // exactly 17 long. With the length settled, the substr below covers just the digits.
    if (path.size() != prefix.size() + 8 || !path.starts_with(prefix) || !path.ends_with(".aac")) return false;
    for (char c : path.substr(prefix.size(), 4)) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The file name of a photo entry, "photos/" + the canonical upper-case UUID + ".jpg".
std::optional<std::string_view> photoName(std::string_view path) {
    constexpr std::string_view prefix = "photos/";
    if (!path.starts_with(prefix)) return std::nullopt;
    const std::string_view name = path.substr(prefix.size());
    if (name.find('/') != std::string_view::npos || !CapturePhoto::validFileName(name)) return std::nullopt;
    return name;
}

bool isJSONPath(std::string_view path) {
    return path == "capture.json" || path == "markers.json" || path == "consent.json";
}

bool isFolderPath(std::string_view path) {
    return path == "segments/" || path == "segments" || path == "photos/" || path == "photos";
}

// Folding by ASCII letters is enough: every accepted name is ASCII, and a name that is not is
// refused anyway.
std::string folded(std::string_view path) {
    std::string key(path);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

}  // namespace

std::optional<CaptureArchiveScreen> CaptureArchiveScreen::screen(std::span<const CaptureArchiveEntry> entries) {
    CaptureArchiveScreen result;
    std::set<std::string> seen;
    std::uint64_t total = 0;
    std::size_t segments = 0;
    for (const CaptureArchiveEntry& entry : entries) {
        // This comes before the type check, so folders take part too. The key keeps a trailing
        // slash, so "photos" and "photos/" count as two names and may both appear.
        if (!seen.insert(folded(entry.path)).second) return std::nullopt;
        if (entry.type == CaptureArchiveEntry::Type::folder) {
            if (!isFolderPath(entry.path)) return std::nullopt;
            continue;
        }
        if (entry.type != CaptureArchiveEntry::Type::file) return std::nullopt;
        Kind kind;
        std::uint64_t limit;
        const std::optional<std::string_view> photo = photoName(entry.path);
        if (isSegmentPath(entry.path)) {
            kind = Kind::segment;
            limit = maximumSegmentBytes;
        } else if (photo) {
            kind = Kind::photo;
            limit = maximumPhotoBytes;
        } else if (isJSONPath(entry.path)) {
            kind = Kind::json;
            limit = maximumJSONBytes;
        } else {
            return std::nullopt;
        }
        if (entry.declaredSize > limit) return std::nullopt;
        // The sum cannot wrap: each addend has passed its kind's limit and the total is checked on
        // every turn. The limits are inclusive, so the 4,096th segment passes and the 4,097th
        // refuses the archive.
        total += entry.declaredSize;
        if (kind == Kind::segment) ++segments;
        if (kind == Kind::photo) result.photoNames.emplace(*photo);
        if (total > maximumTotalBytes || segments > maximumSegments || result.photoNames.size() > maximumPhotos) {
            return std::nullopt;
        }
        result.files.push_back(Accepted{entry.index, entry.path, kind, entry.declaredSize});
    }
    return result;
}

}  // namespace nolt
