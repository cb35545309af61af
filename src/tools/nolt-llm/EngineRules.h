// The sizing rules of the inference engine, apart from llama.cpp so that they can be checked
// on their own. Pure functions: any thread.
#pragma once

#include <cstdint>

namespace nolt::EngineRules {

inline constexpr int64_t kLogicalBatch = 2048;
inline constexpr int64_t kPhysicalBatch = 512;
inline constexpr int64_t kMaxThreads = 8;
inline constexpr int64_t kAllGPULayers = 999;
// A prompt must leave this many tokens of the context free.
inline constexpr int64_t kContextReserve = 16;

// The context to set up for a requested size R and the model's trained size T: at least 512
// tokens, and never more than the model was trained for (when it says).
int64_t contextSize(int64_t requested, int64_t trained);

// Threads for generation and batches: the physical cores, else the processors this process
// may use, clamped to 1 ... 8.
int64_t threadCount(int64_t physicalCores, int64_t activeProcessors);

// The layers to place on the GPU: a negative request means every layer.
int32_t gpuLayers(int64_t requested);

// Whether a prompt of P tokens leaves too little of a context of C tokens.
bool overflows(int64_t promptTokens, int64_t contextTokens);

// The most tokens a generation may produce: maxTokens within what the context leaves, but at
// least one.
int64_t tokenLimit(int64_t maxTokens, int64_t promptTokens, int64_t contextTokens);

// What a result of llama_tokenize means: the token count (0 or more), a second try with a
// buffer of `retryWith` entries (a negative result), or a count beyond 32 bits (INT32_MIN,
// which cannot be negated), which no context holds.
struct TokenizeOutcome {
    int64_t tokens = 0;
    int64_t retryWith = 0;
    bool overflow = false;
    friend bool operator==(const TokenizeOutcome&, const TokenizeOutcome&) = default;
};
TokenizeOutcome tokenizeOutcome(int32_t result);

}  // namespace nolt::EngineRules
