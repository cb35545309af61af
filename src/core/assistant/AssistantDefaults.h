// Default values of the assistant tools, change requests and MCP server. Defaults that are not
// listed are empty values. Compile-time constants; any thread.
#pragma once

#include <chrono>

namespace nolt::AssistantDefaults {

namespace AssistantRequest {
inline constexpr int schemaVersion = 1;
}

namespace AssistantRequestResult {
inline constexpr int schemaVersion = 1;
}

namespace AssistantTools {
inline constexpr std::chrono::seconds writeTimeout{10};
}

namespace AssistantRequestApplier {
// The `audioAvailable` argument of apply: every transcript passage counts as having audio.
inline constexpr bool audioAvailable = true;
}  // namespace AssistantRequestApplier

}  // namespace nolt::AssistantDefaults
