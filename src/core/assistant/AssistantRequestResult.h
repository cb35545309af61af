// The app's answer to one assistant change request, written as "<ID>.result.json" beside the
// pending requests: applied with a summary, or rejected with a reason. Same file conventions
// as AssistantRequest; a "status" outside the two values makes the file unreadable.
// Plain value; any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct AssistantRequestResult {
    enum class Status { applied, rejected };
    static std::string_view rawValue(Status status);

    std::int64_t schemaVersion = 1;
    UUID requestID;
    Status status = Status::applied;
    std::optional<std::string> reason;
    std::optional<std::string> summary;
    Timestamp appliedAt;

    static AssistantRequestResult make(UUID requestID, Status status, std::optional<std::string> reason,
                                       std::optional<std::string> summary, Timestamp appliedAt);

    [[nodiscard]] static std::expected<AssistantRequestResult, JSONError> fromJSON(JSONElement element);
    [[nodiscard]] static std::expected<AssistantRequestResult, JSONError> decode(std::string_view bytes);
    [[nodiscard]] std::expected<std::string, JSONError> encoded() const;

    bool operator==(const AssistantRequestResult&) const = default;
};

}  // namespace nolt
