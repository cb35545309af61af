// The sizing rules of the built-in writer's long-meeting writing: a token estimate by bytes
// (no tokenizer: the helper's own context check backs it up) and the section size that leaves
// room for the condensing instructions and the answer.
// Pure functions: any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace nolt::EmbeddedWriterPlan {

// UTF-8 bytes divided by 3, rounded up.
int64_t estimatedTokens(std::string_view text);

// Characters per section: (the larger of three quarters of the context, less the system
// tokens and 400, and 500) times 3.
int64_t chunkCharacters(int64_t contextTokens, int64_t systemTokens);

}  // namespace nolt::EmbeddedWriterPlan
