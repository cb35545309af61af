// The stored result of one model comparison on a meeting: the notes another writing model wrote
// for it, token counts, estimated cost, time taken and the person's rating. Kept in the
// meeting's `benchmarks` list, in the order results were added.
//
// Read strictly: "id", "createdAt", "choice", "notes" and "qualityRating" are required; a
// present value of the wrong type fails the record; other keys are dropped. "qualityRating" is
// written last and not clamped on reading. A plain value: any thread.
#pragma once

#include "core/base/SystemClock.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/ModelChoice.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct BenchmarkResult {
    UUID id = UUID::random();
    Timestamp createdAt = SystemClock().now();
    ModelChoice choice;
    // The notes as they stand after the note-quality review.
    std::string notes;
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;
    // US dollars by the model's price profile; absent when no price applies.
    std::optional<double> estimatedCost;
    std::optional<double> elapsedSeconds;
    // 0 to 5; 0 means not rated.
    std::int64_t qualityRating = 0;

    [[nodiscard]] static std::expected<BenchmarkResult, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const BenchmarkResult&) const = default;
};

}  // namespace nolt
