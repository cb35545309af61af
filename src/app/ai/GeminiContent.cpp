/*
 * Builds the generateContent request and reads the first candidate of its reply. textParts()
 * writes the same parts array for the instructions and for the user's turn, inside an object that
 * request() opens and closes. result() walks from candidates to content to parts, stops with
 * invalidResponse at the first level that is missing, and joins the texts it finds.
 */
#include "app/ai/GeminiContent.h"

#include "app/ai/ModelName.h"
#include "app/ai/ProviderReply.h"
#include "app/ai/WritingRequest.h"
#include "core/json/JSONWriter.h"

namespace nolt::GeminiContent {

namespace {

// {"parts": [{"text": text}]}, the members of the object already open.
void textParts(JSONWriter& writer, std::string_view text) {
    // Writes a member and not a whole object, so the caller can put other members beside it, as
    // the user turn does with its role.
    writer.key("parts");
    writer.beginArray();
    writer.beginObject();
    writer.key("text");
    writer.string(text);
    writer.endObject();
    writer.endArray();
}

}  // namespace

[[nodiscard]] std::expected<HTTPRequest, AIError> request(std::string_view base, std::string_view key,
                                                          std::string_view model, std::string_view instructions,
                                                          std::string_view user) {
    JSONWriter writer;
    writer.beginObject();
    writer.key("systemInstruction");
    writer.beginObject();
    textParts(writer, instructions);
    writer.endObject();
    writer.key("contents");
    writer.beginArray();
    writer.beginObject();
    writer.key("role");
    writer.string("user");
    textParts(writer, user);
    writer.endObject();
    writer.endArray();
    writer.endObject();

    HTTPHeaders headers;
    headers.addSecret("x-goog-api-key", std::string(key));
    // The model is encoded before it joins the path, so a "/" in the name arrives as "%2F" and
    // adds no segment; the ":generateContent" after it stays literal.
    return WritingRequest::post(
        std::string(base) + "/v1beta/models/" + ModelName::pathSegment(model) + ":generateContent", std::move(headers),
        std::move(writer));
}

[[nodiscard]] std::expected<AIResult, AIError> result(const JSONObject& reply) {
    const auto invalid = std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    const auto candidates = reply.optional<JSONArray>("candidates");
    // Tested before begin() is dereferenced, since an empty array has no first candidate.
    if (!candidates || !*candidates || (*candidates)->empty()) return invalid;
    const auto first = (*(*candidates)->begin()).object();
    if (!first) return invalid;
    const auto content = first->optional<JSONObject>("content");
    if (!content || !*content) return invalid;
    const auto parts = (*content)->optional<JSONArray>("parts");
    if (!parts || !*parts) return invalid;
    std::string joined;
    bool any = false;
    for (const JSONElement element : **parts) {
        const auto part = element.object();
        // A part that is not an object fails the whole reply, whereas an object without a readable
        // "text" is merely skipped below.
        if (!part) return invalid;
        const auto piece = part->optional<std::string_view>("text");
        if (!piece || !*piece) continue;
        if (any) joined.push_back('\n');
        joined.append(**piece);
        any = true;
    }
    // Covers an empty parts array as well as parts that hold no text.
    if (joined.empty()) return invalid;
    return AIResult{std::move(joined), ProviderReply::count(reply, "usageMetadata", "promptTokenCount"),
                    ProviderReply::count(reply, "usageMetadata", "candidatesTokenCount")};
}

}  // namespace nolt::GeminiContent
