// The writing request of Anthropic's Messages API and the reading of its reply.
//
// The body: the model, "max_tokens" 16000, the instructions as "system" and one user message;
// models whose names begin with "claude-opus-5" also ask for the server's fallback model
// ("fallbacks": "default") and carry the beta header that enables it. The reply: a refusal or
// a cut-off (its "stop_reason") fails with its own sentence before the content is looked at;
// otherwise the texts of the "text" blocks (and of blocks without a text "type"), joined with
// line feeds, must not be empty.
//
// Pure functions: any thread.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/ai/AIError.h"
#include "app/ai/AIResult.h"
#include "core/json/JSONObject.h"
#include "platform/http/HTTPRequest.h"

namespace nolt::AnthropicMessages {

inline constexpr std::string_view kVersion = "2023-06-01";
inline constexpr std::string_view kFallbackBeta = "server-side-fallback-2026-07-01";
inline constexpr std::int64_t kMaximumTokens = 16000;

// The "anthropic-beta" header's value for `model`, when it needs one.
std::optional<std::string_view> betaHeader(std::string_view model);

// POST `base` + "/v1/messages" with the key in "x-api-key".
[[nodiscard]] std::expected<HTTPRequest, AIError> request(std::string_view base, std::string_view key,
                                                          std::string_view model, std::string_view system,
                                                          std::string_view user);

// The written text, or the refusal, cut-off or invalidResponse error.
[[nodiscard]] std::expected<std::string, AIError> text(const JSONObject& reply);

// text() with the usage's input and output tokens.
[[nodiscard]] std::expected<AIResult, AIError> result(const JSONObject& reply);

}  // namespace nolt::AnthropicMessages
