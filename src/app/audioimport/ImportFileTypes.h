// The file kinds an import tells apart by extension.
#pragma once

#include <array>
#include <string_view>

namespace nolt::ImportFileTypes {

// Lower-case extensions whose audio is copied unchanged (when the file has no video).
inline constexpr std::array<std::string_view, 3> keptAsIs = {"m4a", "mp3", "wav"};

}  // namespace nolt::ImportFileTypes
