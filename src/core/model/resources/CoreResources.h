// The files the core library carries compiled in, looked up by name, so that the app, nolt-mcp
// and the tests find them without any installation path. Read-only data: any thread.
#pragma once

#include <optional>
#include <string_view>

namespace nolt::CoreResources {

// The content of the resource with this file name ("use-cases.json"), or nothing when the
// library carries none of that name.
std::optional<std::string_view> named(std::string_view name);

}  // namespace nolt::CoreResources
