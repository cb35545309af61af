/*
 * Reads an identifier as text first, then parses it, with the same typeMismatch for either
 * failure.
 */
#include "core/json/JSONCodec.h"

namespace nolt {

std::expected<UUID, JSONError> JSONCodec<UUID>::read(JSONElement element) {
    std::expected<std::string_view, JSONError> text = element.string();
    if (!text) {
        // Replaces the error of string(), so the report names an identifier as expected.
        return std::unexpected(JSONError{.code = JSONError::Code::typeMismatch, .expected = "an identifier"});
    }
    if (std::optional<UUID> id = UUID::parse(*text)) {
        return *id;
    }
    return std::unexpected(JSONError{.code = JSONError::Code::typeMismatch, .expected = "an identifier"});
}

}  // namespace nolt
