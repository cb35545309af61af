// The error codes of nolt-llm's "error" events, carried as strings. A plain value: any thread.
#pragma once

#include <optional>
#include <string_view>

namespace nolt {

enum class LLMErrorCode {
    badRequest,
    busy,  // never sent; readers accept it
    notLoaded,
    modelMissing,
    loadFailed,
    insufficientMemory,
    captureActive,
    contextOverflow,
    generationFailed,
};

std::string_view toString(LLMErrorCode code);
// None for a string that names no code.
std::optional<LLMErrorCode> errorCodeNamed(std::string_view text);

}  // namespace nolt
