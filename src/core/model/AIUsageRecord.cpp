/*
 * Builds a usage record from a model choice and converts it to and from one JSON object. Both
 * directions spell out the same ten keys, so a key renamed or added on one side needs the same
 * change on the other.
 */
#include "core/model/AIUsageRecord.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

using RecordCoding::encodeMember;

// The id is not set here, so it comes from the struct's own default. The provider is copied as
// text.
AIUsageRecord AIUsageRecord::make(Timestamp at, Kind kind, const ModelChoice& choice,
                                  std::optional<double> audioSeconds, std::optional<std::int64_t> inputTokens,
                                  std::optional<std::int64_t> outputTokens, std::optional<double> estimatedCostUSD,
                                  std::optional<std::string> deviceID) {
    return AIUsageRecord{
        .at = at,
        .kind = std::move(kind),
        .provider = std::string(choice.providerName()),
        .model = choice.model,
        .audioSeconds = audioSeconds,
        .inputTokens = inputTokens,
        .outputTokens = outputTokens,
        .estimatedCostUSD = estimatedCostUSD,
        .deviceID = std::move(deviceID),
    };
}

std::expected<AIUsageRecord, JSONError> AIUsageRecord::fromJSON(JSONElement element) {
    RecordReader reader(element);
    // This id is a placeholder: either the next line replaces it, or the read fails and finish
    // returns the error instead of the record.
    AIUsageRecord record{.id = UUID()};
    reader.required("id", record.id);
    reader.required("at", record.at);
    reader.required("kind", record.kind);
    reader.required("provider", record.provider);
    reader.required("model", record.model);
    reader.optional("audioSeconds", record.audioSeconds);
    reader.optional("inputTokens", record.inputTokens);
    reader.optional("outputTokens", record.outputTokens);
    reader.optional("estimatedCostUSD", record.estimatedCostUSD);
    reader.optional("deviceID", record.deviceID);
    return std::move(reader).finish(std::move(record));
}

void AIUsageRecord::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "id", id);
    encodeMember(writer, "at", at);
    encodeMember(writer, "kind", kind);
    encodeMember(writer, "provider", provider);
    encodeMember(writer, "model", model);
    // From here on an empty optional writes no key, while a count of 0 is present and is written;
    // reading turns the absent key back into an empty optional.
    encodeMember(writer, "audioSeconds", audioSeconds);
    encodeMember(writer, "inputTokens", inputTokens);
    encodeMember(writer, "outputTokens", outputTokens);
    encodeMember(writer, "estimatedCostUSD", estimatedCostUSD);
    encodeMember(writer, "deviceID", deviceID);
    writer.endObject();
}

}  // namespace nolt
