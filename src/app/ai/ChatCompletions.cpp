/*
 * Writes a two-message chat request and reads the first choice of the reply. result() goes down
 * one level at a time, from choices to message to content, and gives the same invalidResponse
 * error wherever a level is missing or has another shape. Only then are the token counts read.
 */
#include "app/ai/ChatCompletions.h"

#include "app/ai/ProviderReply.h"
#include "app/ai/WritingRequest.h"
#include "core/json/JSONWriter.h"

namespace nolt::ChatCompletions {

[[nodiscard]] std::expected<HTTPRequest, AIError> request(std::string_view base, std::string_view key,
                                                          std::string_view model, std::string_view instructions,
                                                          std::string_view user) {
    JSONWriter writer;
    writer.beginObject();
    writer.key("model");
    writer.string(model);
    writer.key("messages");
    writer.beginArray();
    // The order of the pairs is the order of the messages in the array: instructions first, then
    // the material.
    for (const auto& [role, content] : {std::pair{"system", instructions}, std::pair{"user", user}}) {
        writer.beginObject();
        writer.key("role");
        writer.string(role);
        writer.key("content");
        writer.string(content);
        writer.endObject();
    }
    writer.endArray();
    writer.endObject();
    HTTPHeaders headers;
    headers.addSecret("Authorization", "Bearer " + std::string(key));
    return WritingRequest::post(std::string(base) + "/chat/completions", std::move(headers), std::move(writer));
}

[[nodiscard]] std::expected<AIResult, AIError> result(const JSONObject& reply) {
    const auto invalid = std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    const auto choices = reply.optional<JSONArray>("choices");
    // The emptiness test has to come before begin() is dereferenced below; an empty array has no
    // first element.
    if (!choices || !*choices || (*choices)->empty()) return invalid;
    const auto first = (*(*choices)->begin()).object();
    if (!first) return invalid;
    const auto message = first->optional<JSONObject>("message");
    if (!message || !*message) return invalid;
    const auto content = (*message)->optional<std::string_view>("content");
    // Only absent or unreadable content fails here. An empty string passes and becomes an empty
    // result, unlike in the Anthropic and Gemini readers.
    if (!content || !*content) return invalid;
    // The view is copied into a string of its own, so the result does not depend on how long the
    // reply lives.
    return AIResult{std::string(**content), ProviderReply::count(reply, "usage", "prompt_tokens"),
                    ProviderReply::count(reply, "usage", "completion_tokens")};
}

}  // namespace nolt::ChatCompletions
