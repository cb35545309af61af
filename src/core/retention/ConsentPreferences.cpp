/*
 * Reads and writes the disclosure preferences, carrying keys it does not know from fromJSON to
 * toJSON through unknownFields.
 */
#include "core/retention/ConsentPreferences.h"

#include "core/json/RecordReader.h"

namespace nolt {

namespace {

constexpr std::int64_t kSchemaVersion = 2;

// Reading and writing share this list. It must name each key that toJSON writes itself,
// "schemaVersion" included although fromJSON never reads it, so that none of them is taken for an
// unknown field.
const KnownKeys& knownKeys() {
    static const KnownKeys keys{"schemaVersion", "remindOnStart", "template"};
    return keys;
}

}  // namespace

std::expected<ConsentPreferences, JSONError> ConsentPreferences::fromJSON(JSONElement element) {
    RecordReader reader(element);
    ConsentPreferences preferences;
    reader.lenient("remindOnStart", preferences.remindOnStart, true);
    // The fallback is the same text as the field's own default.
    reader.lenient("template", preferences.messageTemplate,
                   std::string(RetentionDefaults::ConsentPreferences::messageTemplate));
    reader.unknownFields(knownKeys(), preferences.unknownFields);
    return std::move(reader).finish(std::move(preferences));
}

void ConsentPreferences::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, knownKeys());
    RecordCoding::encodeMember(writer, "schemaVersion", kSchemaVersion);
    RecordCoding::encodeMember(writer, "remindOnStart", remindOnStart);
    RecordCoding::encodeMember(writer, "template", messageTemplate);
    writer.endObject();
}

}  // namespace nolt
