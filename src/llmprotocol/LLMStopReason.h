// Why a generation ended, carried as its string. A plain value: any thread.
#pragma once

#include <optional>
#include <string_view>

namespace nolt {

enum class LLMStopReason { endOfText, stopString, maxTokens, cancelled, contextFull };

std::string_view toString(LLMStopReason reason);
// None for a string that names no reason.
std::optional<LLMStopReason> stopReasonNamed(std::string_view text);

}  // namespace nolt
