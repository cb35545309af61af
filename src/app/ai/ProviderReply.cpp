/*
 * Reads a provider's HTTP reply into either a JSON object or an error text that can be shown. read
 * parses the body first, whatever the status, because a failed reply may carry its explanation as
 * JSON; errorMessage then picks that explanation out and passes it through withoutKey. count
 * serves callers that hold a successful reply and want a number nested one level down.
 */
#include "app/ai/ProviderReply.h"

#include <string>

#include "core/text/Graphemes.h"
#include "core/text/OutsideText.h"
#include "platform/http/HTTPTraceRedaction.h"

namespace nolt::ProviderReply {

namespace {

JSONDocument emptyObject() { return std::move(*JSONDocument::parse("{}")); }

// The result has an object at its root on both paths, which is what lets read dereference
// root().object() without a test.
JSONDocument parsedObject(std::string_view body) {
    auto parsed = JSONDocument::parse(body);
    if (!parsed || !parsed->root().object()) return emptyObject();
    return std::move(*parsed);
}

}  // namespace

[[nodiscard]] std::expected<JSONDocument, AIError> read(const HTTPResponse& response, std::string_view key) {
    JSONDocument reply = parsedObject(response.body);
    if (response.isSuccess()) return reply;
    const JSONObject object = *reply.root().object();
    // The status goes in front of whatever errorMessage returns, so a 429 reply with an empty body
    // reads "429: HTTP 429".
    return std::unexpected(
        AIError::providerMessage(std::to_string(response.status) + ": " + errorMessage(response.status, object, key)));
}

std::string errorMessage(int status, const JSONObject& reply, std::string_view key) {
    const auto error = reply.optional<JSONObject>("error");
    if (error && *error) {
        const auto message = (*error)->optional<std::string_view>("message");
        if (message && *message) {
            // The key is replaced before the cut. The other way round, a key lying across the
            // limit would lose its end, no longer match, and leave its first part in the message.
            return OutsideText::isolated(Graphemes::prefix(withoutKey(**message, key), kMessageLimit));
        }
    }
    return "HTTP " + std::to_string(status);
}

std::optional<std::int64_t> count(const JSONObject& reply, std::string_view outer, std::string_view inner) {
    const auto usage = reply.optional<JSONObject>(outer);
    if (!usage || !*usage) return std::nullopt;
    const auto value = (*usage)->optional<std::int64_t>(inner);
    if (!value || !*value) return std::nullopt;
    return **value;
}

std::string withoutKey(std::string_view text, std::string_view key) {
    std::string result;
    // An empty key must leave here: find would match it at the same position each time and the
    // loop below would never advance.
    if (key.empty()) return std::string(text);
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(key, from);
        if (at == std::string_view::npos) break;
        result.append(text.substr(from, at - from));
        result.append(HTTPTraceRedaction::kRedacted);
        // The search goes on behind the match in the original text, so inserted text is not
        // searched again. With key "abc" and text "bad abc!", the match is at 4, "bad " and the
        // replacement are appended, from becomes 7, and "!" follows after the loop.
        from = at + key.size();
    }
    result.append(text.substr(from));
    return result;
}

}  // namespace nolt::ProviderReply
