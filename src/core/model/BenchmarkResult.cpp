/*
 * Converts one model comparison between JSON and memory, with the token counts, cost and time as
 * optional members. Reading fills a blank result member by member, and finish returns it or the
 * error.
 */
#include "core/model/BenchmarkResult.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

using RecordCoding::encodeMember;

std::expected<BenchmarkResult, JSONError> BenchmarkResult::fromJSON(JSONElement element) {
    RecordReader reader(element);
    // Both initialisers are given to keep the field defaults from running: otherwise each read
    // would draw a random identifier and ask the clock, only to have both replaced.
    BenchmarkResult result{.id = UUID(), .createdAt = Timestamp()};
    reader.required("id", result.id);
    reader.required("createdAt", result.createdAt);
    reader.required("choice", result.choice);
    reader.required("notes", result.notes);
    reader.optional("inputTokens", result.inputTokens);
    reader.optional("outputTokens", result.outputTokens);
    reader.optional("estimatedCost", result.estimatedCost);
    reader.optional("elapsedSeconds", result.elapsedSeconds);
    // Required even for an unrated result, which stores 0; the value is taken without a range
    // check.
    reader.required("qualityRating", result.qualityRating);
    return std::move(reader).finish(std::move(result));
}

void BenchmarkResult::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "id", id);
    encodeMember(writer, "createdAt", createdAt);
    encodeMember(writer, "choice", choice);
    encodeMember(writer, "notes", notes);
    encodeMember(writer, "inputTokens", inputTokens);
    encodeMember(writer, "outputTokens", outputTokens);
    encodeMember(writer, "estimatedCost", estimatedCost);
    encodeMember(writer, "elapsedSeconds", elapsedSeconds);
    encodeMember(writer, "qualityRating", qualityRating);
    writer.endObject();
}

}  // namespace nolt
