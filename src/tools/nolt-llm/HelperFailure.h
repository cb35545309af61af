// A failure of a request that has an error code of its own: the code and the sentence shown
// to the user. Helper::run writes it as an "error" event. A plain value: any thread.
#pragma once

#include "llmprotocol/LLMErrorCode.h"

#include <string>

namespace nolt {

struct HelperFailure {
    LLMErrorCode code = LLMErrorCode::generationFailed;
    std::string message;

    friend bool operator==(const HelperFailure&, const HelperFailure&) = default;
};

}  // namespace nolt
