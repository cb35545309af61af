// The JPEG a story chapter shares for one of its photos, made by Qt's image reader and writer:
// the picture turned upright by the orientation its file records, scaled so its longest side is
// at most 2,048 pixels, written at quality 82 with none of the file's metadata (no location,
// camera, date or orientation tag), and at most 4 MiB.
//
// Pure; any thread (Qt's image classes are reentrant).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nolt::SharedPhoto {

inline constexpr int longestSide = 2048;
inline constexpr std::size_t maximumBytes = 4'194'304;

// None when the bytes are no image Qt reads, or the JPEG would be too large.
std::optional<std::string> jpeg(std::string_view bytes);

}  // namespace nolt::SharedPhoto
