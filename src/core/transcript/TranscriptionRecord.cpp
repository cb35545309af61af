/*
 * Reads and writes a transcription record so that members it does not understand survive the round
 * trip. The two key sets decide whether "language" counts as understood, and fromJSON and toJSON
 * must choose between them by matching rules, or the member would be lost or written twice.
 */
#include "core/transcript/TranscriptionRecord.h"

#include "core/json/RecordReader.h"

namespace nolt {

namespace {

const KnownKeys& readKeys() {
    static const KnownKeys keys{"source", "text", "noSpeech", "language"};
    return keys;
}

// A language that could not be read stays among the verbatim members.
const KnownKeys& readKeysWithoutLanguage() {
    static const KnownKeys keys{"source", "text", "noSpeech"};
    return keys;
}

}  // namespace

std::expected<TranscriptionRecord, JSONError> TranscriptionRecord::fromJSON(JSONElement element) {
    RecordReader reader(element);
    TranscriptionRecord record;
    reader.required("source", record.source);
    reader.required("text", record.text);
    reader.optional("noSpeech", record.noSpeech);
    reader.lenient("language", record.language);
    // True only for a member that is present, not null and yet gave no value; a null language is
    // treated as read and is not kept.
    const bool languageUnreadable = !reader.failed() && !record.language && reader.object().find("language") &&
                                    !reader.object().find("language")->isNull();
    reader.unknownFields(languageUnreadable ? readKeysWithoutLanguage() : readKeys(), record.verbatimMembers);
    return std::move(reader).finish(std::move(record));
}

void TranscriptionRecord::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    // Once a language is set, the full key set holds back a verbatim "language" kept from reading,
    // so the new value replaces it.
    RecordCoding::encodeUnknownFields(writer, verbatimMembers, language ? readKeys() : readKeysWithoutLanguage());
    RecordCoding::encodeMember(writer, "source", source);
    RecordCoding::encodeMember(writer, "text", text);
    RecordCoding::encodeMember(writer, "noSpeech", noSpeech);
    RecordCoding::encodeMember(writer, "language", language);
    writer.endObject();
}

}  // namespace nolt
