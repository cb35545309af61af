// The version of the line protocol between the app and nolt-llm. nolt-llm sends it in its
// ready event and prints it for --version; the app accepts a helper only when the two match.
// Constants only: any thread.
#pragma once

#include <cstdint>

namespace nolt::LLMHelperProtocol {

inline constexpr int64_t version = 1;

// The longest line either side keeps while waiting for its line feed (64 MiB).
inline constexpr int64_t kMaxLineBytes = 67'108'864;

}  // namespace nolt::LLMHelperProtocol
