// The readers of assistant tool arguments: each takes one named argument out of a call's
// arguments, applies the tools' tolerance rules (absent and null alike, numbers as texts,
// "TRUE" as true, a limit above its maximum lowered) and fails with a fixed sentence that
// quotes the argument's name, so the assistant can correct its call.
// Free functions; any thread.
#pragma once

#include "core/assistant/AssistantToolError.h"
#include "core/assistant/MCPValue.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/text/TimeZone.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::AssistantArguments {

using Arguments = MCPValue::Object;
template <class T>
using Result = std::expected<T, AssistantToolError>;

struct DateRange {
    std::optional<Timestamp> from;  // start of a day, or an exact instant
    std::optional<Timestamp> to;    // start of the day after, or an exact instant
};

// The trimmed text; absent only when not required.
[[nodiscard]] Result<std::optional<std::string>> string(const Arguments& arguments, std::string_view key,
                                                        bool required);
// An integer from 1 to `max` (higher values lowered), or `fallback` when absent.
[[nodiscard]] Result<std::int64_t> integer(const Arguments& arguments, std::string_view key, std::int64_t fallback,
                                           std::int64_t max);
[[nodiscard]] Result<bool> boolean(const Arguments& arguments, std::string_view key, bool fallback);
[[nodiscard]] Result<UUID> uuid(const Arguments& arguments, std::string_view key);
// "from" and "to" as days in `zone` or ISO 8601 date-times; "from" must be before "to".
[[nodiscard]] Result<DateRange> dateRange(const Arguments& arguments, const TimeZone& zone);

}  // namespace nolt::AssistantArguments
