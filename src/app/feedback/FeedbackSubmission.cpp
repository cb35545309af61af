/*
 * Writes a submission as the compact JSON text of the request body, leaving out an absent reply
 * address or archive instead of writing null.
 */
#include "app/feedback/FeedbackSubmission.h"

#include "core/json/JSONWriter.h"

namespace nolt {

std::string FeedbackSubmission::json() const {
    JSONWriter writer(JSONStyle::compact);
    writer.beginObject();
    writer.key("id");
    writer.string(id.text());
    writer.key("kind");
    writer.string(kind);
    writer.key("version");
    writer.string(version);
    writer.key("build");
    writer.string(build);
    writer.key("message");
    writer.string(message);
    if (replyTo) {
        writer.key("replyTo");
        writer.string(*replyTo);
    }
    if (diagnostics) {
        writer.key("diagnostics");
        writer.string(*diagnostics);
    }
    writer.endObject();
    // An empty string stands for a writer failure; FeedbackSender::attempt() tests for it, and a
    // finished object has at least its braces.
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    return text ? std::move(*text) : std::string();
}

}  // namespace nolt
