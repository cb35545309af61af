// The body of a "generate" request: the two messages, the token limit, the stop strings and
// the sampling settings. A plain value: any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nolt {

struct LLMGenerateRequest {
    std::string system;
    std::string user;
    int64_t maxTokens = 0;
    std::vector<std::string> stop;
    // 0 or less samples greedily.
    double temperature = 0;
    uint32_t seed = 0;

    friend bool operator==(const LLMGenerateRequest&, const LLMGenerateRequest&) = default;
};

}  // namespace nolt
