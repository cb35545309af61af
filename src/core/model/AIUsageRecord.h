// One AI call made for a meeting: when, what kind of work, which provider and model, how much
// audio or how many tokens, the estimated cost and on which installation. Kept in the
// meeting's `aiUsage` list; it feeds the cost lines and the monthly budget. The record only
// stores what the caller measured and computed.
//
// Read strictly: "id", "at", "kind", "provider" and "model" are required, the other five may
// be absent or null; a present value of the wrong type fails the record (the meeting then
// keeps it raw); other keys are dropped. An estimate of 0 is a value, unlike none.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/OpenKind.h"
#include "core/model/AIProvider.h"
#include "core/model/ModelChoice.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct AIUsageRecord {
    // The kind of work, stored as its text; any text is a kind.
    struct Kind : OpenKind<Kind> {
        using OpenKind::OpenKind;
        static const Kind transcription;  // "transcription": a recording was transcribed
        static const Kind writing;        // "writing": notes written or a selection rewritten
        static const Kind question;       // "question": a question was answered
        static const Kind comparison;     // "comparison": a model comparison ran
    };

    UUID id = UUID::random();
    Timestamp at;
    Kind kind;
    // The provider's stored text, or the unknown provider text a ModelChoice kept.
    std::string provider;
    std::string model;
    std::optional<double> audioSeconds;
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;
    std::optional<double> estimatedCostUSD;
    // Device identifier of the installation that made the call.
    std::optional<std::string> deviceID;

    // A record of a new call with `choice`'s provider text and model.
    static AIUsageRecord make(Timestamp at, Kind kind, const ModelChoice& choice,
                              std::optional<double> audioSeconds = std::nullopt,
                              std::optional<std::int64_t> inputTokens = std::nullopt,
                              std::optional<std::int64_t> outputTokens = std::nullopt,
                              std::optional<double> estimatedCostUSD = std::nullopt,
                              std::optional<std::string> deviceID = std::nullopt);

    // The provider whose stored text equals `provider` exactly, or nothing.
    std::optional<AIProvider> knownProvider() const { return AIProvider::fromText(provider); }

    [[nodiscard]] static std::expected<AIUsageRecord, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const AIUsageRecord&) const = default;
};

inline const AIUsageRecord::Kind AIUsageRecord::Kind::transcription{"transcription"};
inline const AIUsageRecord::Kind AIUsageRecord::Kind::writing{"writing"};
inline const AIUsageRecord::Kind AIUsageRecord::Kind::question{"question"};
inline const AIUsageRecord::Kind AIUsageRecord::Kind::comparison{"comparison"};

}  // namespace nolt
