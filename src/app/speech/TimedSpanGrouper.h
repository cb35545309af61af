// Groups the timed tokens of an on-device recognizer into transcript passages: a passage
// closes before a token that starts 12 s or more after the passage's first token, or 3 s or
// more after the previous token's end, and after a token ending a sentence once the passage
// has lasted 3 s. Pure functions; any thread.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/speech/TimedToken.h"
#include "core/model/TranscriptionResult.h"

namespace nolt::TimedSpanGrouper {

inline constexpr double kLongestSpan = 12;
inline constexpr double kPause = 3;
inline constexpr double kShortestSentence = 3;

// The passages of `tokens` (in order), their texts the tokens' texts joined and trimmed, their
// times clamped to [0, duration]. Never empty: without tokens, or when no passage remains, one
// passage from 0 to the duration holding `fallbackText` unchanged.
std::vector<TimedText> passages(std::span<const TimedToken> tokens, const std::string& fallbackText, double duration);

}  // namespace nolt::TimedSpanGrouper
