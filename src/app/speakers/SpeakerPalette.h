// The colour of a meeting's speaker, shared by the speakers panel and the passage tags: the
// speaker's position in the roster picks one of eight colours in turn, so a speaker keeps its
// colour wherever it is shown. The views hold the colours; this says which one. Pure: any
// thread.
#pragma once

#include <optional>
#include <string_view>

#include "core/speakers/SpeakerRoster.h"

namespace nolt::SpeakerPalette {

inline constexpr int kColorCount = 8;

// 0 to 7 (indigo, teal, orange, pink, green, purple, brown, cyan); none, the muted colour,
// for an absent key or one the roster does not hold.
std::optional<int> colorIndex(std::optional<std::string_view> speakerID, const SpeakerRoster& roster);

}  // namespace nolt::SpeakerPalette
