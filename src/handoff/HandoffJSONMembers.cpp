/*
 * Reads UUIDs and Base64 byte strings out of JSON text members. The public functions go through
 * uuid or bytes to the shared parsed template, which reads the text, converts it and records a
 * refused text as a failure in the reader. They return nothing, so callers learn of a failure from
 * the reader.
 */
#include "handoff/HandoffJSONMembers.h"

#include "core/base/Base64.h"

namespace nolt::HandoffJSON {

namespace {

// Reads the text member `key` when it is present (or always, when `required`) and gives it to
// `parse` (text -> std::optional<Value>); a text `parse` refuses fails as not `expected`.
template <class Value, class Parse>
std::optional<Value> parsed(RecordReader& reader, std::string_view key, bool required, const char* expected,
                            Parse&& parse) {
    std::optional<std::string> text;
    if (required) {
        // The reader needs a string to fill, so one is created first; on the optional path, text
        // left empty means there is no value to convert.
        text.emplace();
        reader.required(key, *text);
    } else {
        reader.optional(key, text);
    }
    // Stops on an earlier failure too, so a later bad member cannot replace the first error.
    if (reader.failed() || !text) return std::nullopt;
    std::optional<Value> value = parse(*text);
    // For example, a keyID of "abc" fails with the path "keyID" and the expected form "a UUID".
    if (!value) reader.fail(mismatch(key, expected));
    return value;
}

std::optional<UUID> uuid(RecordReader& reader, std::string_view key, bool required) {
    return parsed<UUID>(reader, key, required, "a UUID", [](std::string_view text) { return UUID::parse(text); });
}

std::optional<std::vector<std::uint8_t>> bytes(RecordReader& reader, std::string_view key, bool required) {
    return parsed<std::vector<std::uint8_t>>(reader, key, required, "Base64 text",
                                             [](std::string_view text) { return Base64::decode(text); });
}

// Copies byte for byte by length, so zero bytes inside the data are kept.
std::string textOf(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

JSONError mismatch(std::string_view key, const char* expected) {
    return JSONError{.code = JSONError::Code::typeMismatch, .path = std::string(key), .expected = expected};
}

// On failure the field keeps its old value, so it means something only once the reader is known
// not to have failed.
void requiredUUID(RecordReader& reader, std::string_view key, UUID& field) {
    if (std::optional<UUID> id = uuid(reader, key, true)) field = *id;
}

// An absent member and a malformed one both leave the field as it was; only the reader's state
// tells them apart.
void optionalUUID(RecordReader& reader, std::string_view key, std::optional<UUID>& field) {
    if (std::optional<UUID> id = uuid(reader, key, false)) field = *id;
}

void requiredBytes(RecordReader& reader, std::string_view key, std::vector<std::uint8_t>& field) {
    if (std::optional<std::vector<std::uint8_t>> read = bytes(reader, key, true)) field = std::move(*read);
}

void requiredBytes(RecordReader& reader, std::string_view key, std::string& field) {
    if (std::optional<std::vector<std::uint8_t>> read = bytes(reader, key, true)) field = textOf(*read);
}

void optionalBytes(RecordReader& reader, std::string_view key, std::optional<std::vector<std::uint8_t>>& field) {
    if (std::optional<std::vector<std::uint8_t>> read = bytes(reader, key, false)) field = std::move(*read);
}

void optionalBytes(RecordReader& reader, std::string_view key, std::optional<std::string>& field) {
    if (std::optional<std::vector<std::uint8_t>> read = bytes(reader, key, false)) field = textOf(*read);
}

// Uses up the writer, and turns its JSONError into a HandoffError so that callers can return the
// result directly.
std::expected<std::string, HandoffError> finished(JSONWriter&& writer) {
    std::expected<std::string, JSONError> bytes = std::move(writer).finish();
    if (!bytes) return handoffFailure(bytes.error());
    return std::move(*bytes);
}

}  // namespace nolt::HandoffJSON
