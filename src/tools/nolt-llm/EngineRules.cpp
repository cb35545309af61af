#include "tools/nolt-llm/EngineRules.h"

#include <algorithm>
#include <limits>

namespace nolt::EngineRules {

namespace {

constexpr int64_t kMinimumContext = 512;
// llama.cpp holds the context size in 32 bits.
constexpr int64_t kLargestContext = std::numeric_limits<uint32_t>::max();

}  // namespace

int64_t contextSize(int64_t requested, int64_t trained) {
    int64_t size = 0;
    if (requested < kMinimumContext) {
        size = trained > 0 ? std::min(trained, kMinimumContext) : kMinimumContext;
    } else {
        size = trained > 0 ? std::min(requested, trained) : requested;
    }
    return std::min(size, kLargestContext);
}

int64_t threadCount(int64_t physicalCores, int64_t activeProcessors) {
    const int64_t count = physicalCores >= 1 ? physicalCores : activeProcessors;
    return std::clamp<int64_t>(count, 1, kMaxThreads);
}

int32_t gpuLayers(int64_t requested) {
    if (requested < 0) {
        return static_cast<int32_t>(kAllGPULayers);
    }
    return static_cast<int32_t>(std::min<int64_t>(requested, std::numeric_limits<int32_t>::max()));
}

bool overflows(int64_t promptTokens, int64_t contextTokens) { return promptTokens + kContextReserve >= contextTokens; }

int64_t tokenLimit(int64_t maxTokens, int64_t promptTokens, int64_t contextTokens) {
    return std::max<int64_t>(1, std::min(maxTokens, contextTokens - promptTokens - 1));
}

TokenizeOutcome tokenizeOutcome(int32_t result) {
    if (result == std::numeric_limits<int32_t>::min()) {
        return {.overflow = true};
    }
    if (result < 0) {
        return {.retryWith = -static_cast<int64_t>(result)};
    }
    return {.tokens = result};
}

}  // namespace nolt::EngineRules
