// The payload of a "loaded" event: what the load set up. A plain value: any thread.
#pragma once

#include <cstdint>
#include <string>

namespace nolt {

struct LLMLoadedInfo {
    int64_t contextTokens = 0;
    int64_t trainedContextTokens = 0;
    int64_t modelBytes = 0;
    double loadSeconds = 0;
    bool gpuOffload = false;
    // The family's name followed by " (model template)" or " (fallback template)".
    std::string chatTemplate;

    friend bool operator==(const LLMLoadedInfo&, const LLMLoadedInfo&) = default;
};

}  // namespace nolt
