// The writing request of Google Gemini's content generation API and the reading of its reply.
// The model goes only into the path, as one encoded segment (ModelName::pathSegment); the
// instructions are the system instruction and the material one user turn. The reply's text is
// the "text" of every part of the first candidate that has one, joined with line feeds, and
// must not be empty; the usage metadata's prompt and candidate tokens are the counts.
//
// Pure functions: any thread.
#pragma once

#include <expected>
#include <string_view>

#include "app/ai/AIError.h"
#include "app/ai/AIResult.h"
#include "core/json/JSONObject.h"
#include "platform/http/HTTPRequest.h"

namespace nolt::GeminiContent {

// POST `base` + "/v1beta/models/" + the encoded model + ":generateContent", the key in
// "x-goog-api-key".
[[nodiscard]] std::expected<HTTPRequest, AIError> request(std::string_view base, std::string_view key,
                                                          std::string_view model, std::string_view instructions,
                                                          std::string_view user);

[[nodiscard]] std::expected<AIResult, AIError> result(const JSONObject& reply);

}  // namespace nolt::GeminiContent
