// The writing request of OpenAI and Groq (their chat completions API, the same under both
// bases): the instructions as the system message and the material as the user message, with
// the model's own defaults for everything else; and its reply, whose first choice's message
// content is the text (the empty text too), with the usage's prompt and completion tokens.
//
// Pure functions: any thread.
#pragma once

#include <expected>
#include <string_view>

#include "app/ai/AIError.h"
#include "app/ai/AIResult.h"
#include "core/json/JSONObject.h"
#include "platform/http/HTTPRequest.h"

namespace nolt::ChatCompletions {

// POST `base` + "/chat/completions" with the key as a bearer token.
[[nodiscard]] std::expected<HTTPRequest, AIError> request(std::string_view base, std::string_view key,
                                                          std::string_view model, std::string_view instructions,
                                                          std::string_view user);

[[nodiscard]] std::expected<AIResult, AIError> result(const JSONObject& reply);

}  // namespace nolt::ChatCompletions
