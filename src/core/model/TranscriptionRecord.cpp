/*
 * Reads and writes the stored form of one recording's transcription, filling in a time and an
 * identifier for records that lack them. The identifier is a pure function of stored data, so
 * repeated reads of the same old record agree. Writing includes both values, so a record saved
 * once no longer depends on the fallbacks.
 */
#include "core/model/TranscriptionRecord.h"

#include "core/base/SystemClock.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"
#include "core/text/NumberText.h"

namespace nolt {

UUID TranscriptionRecord::derivedID(const UUID& audioArtifactID, std::optional<Timestamp> processedAt, bool noSpeech) {
    // Without a stored time the time field stays empty: a time of reading would give the
    // record a new identity at every read.
    const std::string time =
        processedAt ? NumberText::shortestWithFraction(processedAt->secondsSinceReferenceDate()) : "";
    // This exact text, separators included, determines the identifier; any change to it gives
    // records stored without an id a different one. With no time the two separators stand side by
    // side, as in "...||true".
    return UUID::derived("transcriptionRecord|" + audioArtifactID.text() + "|" + time + "|" +
                         (noSpeech ? "true" : "false"));
}

std::expected<TranscriptionRecord, JSONError> TranscriptionRecord::fromJSON(JSONElement element, const Clock& clock) {
    TranscriptionRecord record{.id = UUID()};
    // Held apart from the record so that a missing key stays distinguishable from a value after
    // reading.
    std::optional<UUID> id;
    std::optional<Timestamp> processedAt;
    RecordReader reader(element);
    reader.optional("id", id);
    reader.required("audioArtifactID", record.audioArtifactID);
    reader.required("source", record.source);
    reader.required("segment", record.segment);
    reader.optional("recordedAt", record.recordedAt);
    reader.required("text", record.text);
    reader.required("choice", record.choice);
    reader.optional("processedAt", processedAt);
    reader.optional("noSpeech", record.noSpeech);
    reader.optional("vocabulary", record.vocabulary);
    reader.optional("boostedTerms", record.boostedTerms);
    reader.lenient("language", record.language);
    // Leaves before the fallbacks, so no identifier is derived from fields that were not read.
    if (reader.failed()) {
        return std::move(reader).finish(std::move(record));
    }
    record.processedAt = processedAt.value_or(clock.now());
    // Passes the local optional, not record.processedAt, which by now may hold the clock's time
    // and would make the identifier differ between reads. An absent noSpeech and a stored false
    // give the same identifier.
    record.id = id.value_or(derivedID(record.audioArtifactID, processedAt, record.foundNoSpeech()));
    return record;
}

std::expected<TranscriptionRecord, JSONError> TranscriptionRecord::fromJSON(JSONElement element) {
    // One clock serves all calls; initialization of a function-local static is thread-safe.
    static const SystemClock systemClock;
    return fromJSON(element, systemClock);
}

void TranscriptionRecord::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "audioArtifactID", audioArtifactID);
    RecordCoding::encodeMember(writer, "source", source);
    RecordCoding::encodeMember(writer, "segment", segment);
    RecordCoding::encodeMember(writer, "recordedAt", recordedAt);
    RecordCoding::encodeMember(writer, "text", text);
    RecordCoding::encodeMember(writer, "choice", choice);
    RecordCoding::encodeMember(writer, "processedAt", processedAt);
    RecordCoding::encodeMember(writer, "noSpeech", noSpeech);
    RecordCoding::encodeMember(writer, "vocabulary", vocabulary);
    RecordCoding::encodeMember(writer, "boostedTerms", boostedTerms);
    RecordCoding::encodeMember(writer, "language", language);
    writer.endObject();
}

}  // namespace nolt
