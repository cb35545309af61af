#include "handoff/HandoffJSONMembers.h"

#include "core/base/Base64.h"

namespace nolt::HandoffJSON {

namespace {

JSONError mismatchError(std::string_view key, const char* expected) {
    return JSONError{.code = JSONError::Code::typeMismatch, .path = std::string(key), .expected = expected};
}

}  // namespace

std::unexpected<HandoffError> mismatch(std::string_view key, const char* expected) {
    return handoffFailure(mismatchError(key, expected));
}

std::expected<std::optional<UUID>, HandoffError> optionalUUID(const JSONObject& object, std::string_view key) {
    auto text = object.optional<std::string_view>(key);
    if (!text) return handoffFailure(text.error());
    if (!*text) return std::optional<UUID>();
    const std::optional<UUID> id = UUID::parse(**text);
    if (!id) return mismatch(key, "a UUID");
    return id;
}

std::expected<UUID, HandoffError> requiredUUID(const JSONObject& object, std::string_view key) {
    auto text = object.required<std::string_view>(key);
    if (!text) return handoffFailure(text.error());
    const std::optional<UUID> id = UUID::parse(*text);
    if (!id) return mismatch(key, "a UUID");
    return *id;
}

std::expected<std::optional<std::vector<std::uint8_t>>, HandoffError> optionalBytes(const JSONObject& object,
                                                                                    std::string_view key) {
    auto text = object.optional<std::string_view>(key);
    if (!text) return handoffFailure(text.error());
    if (!*text) return std::optional<std::vector<std::uint8_t>>();
    std::optional<std::vector<std::uint8_t>> bytes = Base64::decode(**text);
    if (!bytes) return mismatch(key, "Base64 text");
    return bytes;
}

std::expected<std::vector<std::uint8_t>, HandoffError> requiredBytes(const JSONObject& object, std::string_view key) {
    auto text = object.required<std::string_view>(key);
    if (!text) return handoffFailure(text.error());
    std::optional<std::vector<std::uint8_t>> bytes = Base64::decode(*text);
    if (!bytes) return mismatch(key, "Base64 text");
    return std::move(*bytes);
}

void requiredUUID(RecordReader& reader, std::string_view key, UUID& field) {
    std::string text;
    reader.required(key, text);
    if (reader.failed()) return;
    const std::optional<UUID> id = UUID::parse(text);
    if (id) {
        field = *id;
    } else {
        reader.fail(mismatchError(key, "a UUID"));
    }
}

void requiredBytes(RecordReader& reader, std::string_view key, std::vector<std::uint8_t>& field) {
    std::string text;
    reader.required(key, text);
    if (reader.failed()) return;
    std::optional<std::vector<std::uint8_t>> bytes = Base64::decode(text);
    if (bytes) {
        field = std::move(*bytes);
    } else {
        reader.fail(mismatchError(key, "Base64 text"));
    }
}

std::expected<std::string, HandoffError> finished(JSONWriter&& writer) {
    std::expected<std::string, JSONError> bytes = std::move(writer).finish();
    if (!bytes) return handoffFailure(bytes.error());
    return std::move(*bytes);
}

}  // namespace nolt::HandoffJSON
