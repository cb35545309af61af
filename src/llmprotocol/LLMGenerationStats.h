// The statistics of a finished generation, sent inside its "done" event. A plain value: any
// thread.
#pragma once

#include "llmprotocol/LLMStopReason.h"

#include <cstdint>
#include <optional>

namespace nolt {

struct LLMGenerationStats {
    int64_t promptTokens = 0;
    int64_t generatedTokens = 0;
    double promptSeconds = 0;
    double generateSeconds = 0;
    LLMStopReason stopReason = LLMStopReason::endOfText;
    int64_t peakFootprintBytes = 0;
    std::optional<int64_t> peakResidentBytes;

    // Not sent: derived from the counts and times, 0 when no time passed.
    double tokensPerSecond() const { return generateSeconds > 0 ? generatedTokens / generateSeconds : 0; }
    double promptTokensPerSecond() const { return promptSeconds > 0 ? promptTokens / promptSeconds : 0; }

    friend bool operator==(const LLMGenerationStats&, const LLMGenerationStats&) = default;
};

}  // namespace nolt
