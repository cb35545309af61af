// Groups the timed tokens of one recognised recording into transcript passages: a passage
// closes before a token that starts 12 s or more after the passage's first start or 3 s or
// more after its last end, and after a token ending a sentence once the passage spans 3 s.
// Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "app/speech/TimedToken.h"
#include "core/model/TranscriptionResult.h"

namespace nolt::TimedSpanGrouper {

// The passages of `tokens`: each one's text is its tokens' texts joined without separator and
// trimmed, its times clamped to 0...duration (a negative or non-finite duration counts as 0);
// passages without text or time are dropped. With no tokens, or none kept, one passage from 0
// to the duration with `fallbackText`.
std::vector<TimedText> passages(const std::vector<TimedToken>& tokens, const std::string& fallbackText,
                                double duration);

}  // namespace nolt::TimedSpanGrouper
