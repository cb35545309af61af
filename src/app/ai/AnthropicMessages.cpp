/*
 * Builds the JSON body and headers of one writing request, and turns the reply object back into
 * text with token counts, or into an error. betaHeader() decides from the model's name alone;
 * request() asks it once and uses that answer for both the body and the headers, so the two cannot
 * disagree. On the way back, result() runs text() first and reads the counts only when there is
 * text. Nothing is kept between calls.
 */
#include "app/ai/AnthropicMessages.h"

#include "app/ai/ProviderReply.h"
#include "app/ai/WritingRequest.h"
#include "core/json/JSONWriter.h"

namespace nolt::AnthropicMessages {

// A case-sensitive prefix test, so any suffix after "claude-opus-5" still matches, while
// "claude-opus-4" gives none.
std::optional<std::string_view> betaHeader(std::string_view model) {
    if (model.starts_with("claude-opus-5")) return kFallbackBeta;
    return std::nullopt;
}

[[nodiscard]] std::expected<HTTPRequest, AIError> request(std::string_view base, std::string_view key,
                                                          std::string_view model, std::string_view system,
                                                          std::string_view user) {
    const std::optional<std::string_view> beta = betaHeader(model);
    JSONWriter writer;
    writer.beginObject();
    writer.key("model");
    writer.string(model);
    writer.key("max_tokens");
    writer.integer(kMaximumTokens);
    writer.key("system");
    writer.string(system);
    writer.key("messages");
    writer.beginArray();
    writer.beginObject();
    writer.key("role");
    writer.string("user");
    writer.key("content");
    writer.string(user);
    writer.endObject();
    writer.endArray();
    // Tied to the header added below by the same `beta`: the body member and the header that
    // enables it go out together or not at all.
    if (beta) {
        writer.key("fallbacks");
        writer.string("default");
    }
    writer.endObject();

    HTTPHeaders headers;
    headers.addSecret("x-api-key", std::string(key));
    headers.add("anthropic-version", std::string(kVersion));
    if (beta) headers.add("anthropic-beta", std::string(*beta));
    return WritingRequest::post(std::string(base) + "/v1/messages", std::move(headers), std::move(writer));
}

[[nodiscard]] std::expected<std::string, AIError> text(const JSONObject& reply) {
    // The outer test covers a failed read, the inner one an absent value. Either way, and for any
    // reason other than the two below, reading goes on to the content.
    const auto stop = reply.optional<std::string_view>("stop_reason");
    if (stop && *stop) {
        if (**stop == "refusal") {
            return std::unexpected(AIError::providerMessage(
                "Anthropic declined to write notes for this meeting. Try another writing model, or on-device "
                "writing."));
        }
        // Must come before the content is read: a cut-off reply can still hold text, which would
        // otherwise be returned as finished notes.
        if (**stop == "max_tokens") {
            return std::unexpected(AIError::providerMessage(
                "The notes were cut off before they finished. Try again, or choose a model with more room for long "
                "meetings."));
        }
    }
    std::string joined;
    bool any = false;
    const auto content = reply.optional<JSONArray>("content");
    if (content && *content) {
        for (const JSONElement element : **content) {
            const auto block = element.object();
            // An element that is not an object is skipped, not treated as a failure, so one odd
            // block does not lose the others' text.
            if (!block) continue;
            const auto type = block->optional<std::string_view>("type");
            // A block without a "type", or with one that is not a text, counts as a text block.
            if (type && *type && **type != "text") continue;
            const auto piece = block->optional<std::string_view>("text");
            if (!piece || !*piece) continue;
            // `any` records that a piece was taken, even an empty one, so the pieces "a" and "b"
            // give "a\nb" and a single piece gets no line feed.
            if (any) joined.push_back('\n');
            joined.append(**piece);
            any = true;
        }
    }
    // Reached with nothing joined when the content is missing, is not an array or holds no text.
    if (joined.empty()) return std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    return joined;
}

[[nodiscard]] std::expected<AIResult, AIError> result(const JSONObject& reply) {
    auto written = text(reply);
    if (!written) return std::unexpected(std::move(written.error()));
    return AIResult{std::move(*written), ProviderReply::count(reply, "usage", "input_tokens"),
                    ProviderReply::count(reply, "usage", "output_tokens")};
}

}  // namespace nolt::AnthropicMessages
