/*
 * Guards a model name in two independent ways: check() refuses a leading hyphen with an error that
 * leads to the AI settings, and pathSegment() encodes any name without refusing it.
 */
#include "app/ai/ModelName.h"

namespace nolt::ModelName {

[[nodiscard]] std::expected<void, AIError> check(std::string_view model) {
    // Only the first character counts, so "a-b" passes, and so does an empty name.
    if (model.starts_with('-')) {
        return std::unexpected(AIError::providerMessage(
            "The model name \"" + std::string(model) +
                "\" starts with a hyphen, which no model name does. Choose the model again in Settings.",
            AppPlace::aiSettings));
    }
    return {};
}

std::string pathSegment(std::string_view model) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(model.size());
    for (const char c : model) {
        // Plain char may be signed; without the cast, a byte above 0x7F could turn negative and
        // index outside kHex. The byte 0xC3 gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        }
    }
    return encoded;
}

}  // namespace nolt::ModelName
