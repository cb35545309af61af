// Checks on the model name a choice carries before it goes into a request. A name that starts
// with "-" is refused: no provider names a model so, and a command-line tool would read it as
// an option. In a URL path a name is one segment: every byte but the unreserved ones (letters,
// digits, "-", ".", "_", "~") is percent-encoded, "/" included, so a name cannot move a
// request to another path on the provider's host.
//
// Pure functions: any thread.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "app/ai/AIError.h"

namespace nolt::ModelName {

[[nodiscard]] std::expected<void, AIError> check(std::string_view model);

// `model` as one path segment, upper-case hex digits ("gemini 2" is "gemini%202").
std::string pathSegment(std::string_view model);

}  // namespace nolt::ModelName
