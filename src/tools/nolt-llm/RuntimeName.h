// The name of the model library build that this nolt-llm runs, sent in its ready event and
// printed by --version. It names the pinned llama.cpp release and its CPU back end, the only
// one this build has. Constants only: any thread.
#pragma once

#include <string_view>

namespace nolt {

inline constexpr std::string_view runtimeName = "llama.cpp v0.4.0 (CPU)";

}  // namespace nolt
