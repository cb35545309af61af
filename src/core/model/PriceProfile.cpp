/*
 * Computes model costs from prices the person entered and converts those prices to and from JSON.
 */
#include "core/model/PriceProfile.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

// Prices are per million, so tokens are scaled first: 500,000 input tokens at 3 and 100,000 output
// tokens at 15 cost 1.5 + 1.5 = 3.
double PriceProfile::writingCost(std::int64_t inputTokens, std::int64_t outputTokens) const {
    return static_cast<double>(inputTokens) / 1'000'000.0 * inputPerMillion +
           static_cast<double>(outputTokens) / 1'000'000.0 * outputPerMillion;
}

// The 0.0008 is 800 output tokens in millions. For 40,000 characters, 60 minutes and prices of 3,
// 15 and 0.006: 10,000 input tokens give 0.03, output 0.012 and audio 0.36, together 0.402.
double PriceProfile::estimatedCost(std::int64_t transcriptCharacters, double minutes) const {
    const double inputTokens = static_cast<double>(transcriptCharacters) / 4.0;
    return inputTokens / 1'000'000.0 * inputPerMillion + 0.0008 * outputPerMillion + minutes * transcriptionPerMinute;
}

std::expected<PriceProfile, JSONError> PriceProfile::fromJSON(JSONElement element) {
    RecordReader reader(element);
    PriceProfile profile;
    reader.required("inputPerMillion", profile.inputPerMillion);
    reader.required("outputPerMillion", profile.outputPerMillion);
    reader.required("transcriptionPerMinute", profile.transcriptionPerMinute);
    return std::move(reader).finish(profile);
}

void PriceProfile::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "inputPerMillion", inputPerMillion);
    RecordCoding::encodeMember(writer, "outputPerMillion", outputPerMillion);
    RecordCoding::encodeMember(writer, "transcriptionPerMinute", transcriptionPerMinute);
    writer.endObject();
}

}  // namespace nolt
