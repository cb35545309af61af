// The result of one writing request, alike from every writer: the text as the engine returned
// it and the token counts it reported (absent when it reported none). A plain value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nolt {

struct AIResult {
    std::string text;
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;

    bool operator==(const AIResult&) const = default;
};

}  // namespace nolt
