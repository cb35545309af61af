// The prices the person entered for a model choice, in US dollars (all 0 until entered; the
// system holds no price list), and the two cost formulas. Neither formula rounds to cents or
// clamps negative inputs.
//
// Stored as an object with "inputPerMillion", "outputPerMillion" and "transcriptionPerMinute",
// each a required number; other keys are dropped. A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <cstdint>
#include <expected>

namespace nolt {

struct PriceProfile {
    double inputPerMillion = 0;         // per million input tokens sent to a writer
    double outputPerMillion = 0;        // per million output tokens received
    double transcriptionPerMinute = 0;  // per minute of transcribed audio

    // The cost of one writing call.
    double writingCost(std::int64_t inputTokens, std::int64_t outputTokens) const;
    // An estimate for writing notes from a transcript of `transcriptCharacters` characters
    // (four characters a token, 800 output tokens) plus transcribing `minutes` of audio.
    double estimatedCost(std::int64_t transcriptCharacters, double minutes) const;

    [[nodiscard]] static std::expected<PriceProfile, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const PriceProfile&) const = default;
};

}  // namespace nolt
