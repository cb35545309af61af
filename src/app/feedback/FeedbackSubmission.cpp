#include "app/feedback/FeedbackSubmission.h"

#include <openssl/evp.h>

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
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    return text ? std::move(*text) : std::string();
}

std::string FeedbackSubmission::base64(std::string_view bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return text;
}

}  // namespace nolt
