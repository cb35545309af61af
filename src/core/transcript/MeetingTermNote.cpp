/*
 * Reads a term note from a JSON object and writes it back under the same member names, with finish
 * deciding between the note and an error.
 */
#include "core/transcript/MeetingTermNote.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

std::expected<MeetingTermNote, JSONError> MeetingTermNote::fromJSON(JSONElement element) {
    MeetingTermNote note{.id = UUID()};
    RecordReader reader(element);
    reader.required("id", note.id);
    reader.required("heardAs", note.heardAs);
    reader.required("canonical", note.canonical);
    // recordNote finds duplicates by exact equality of this time, so rounding it in storage would
    // let the same note be added twice.
    reader.required("effectiveAfterSeconds", note.effectiveAfterSeconds);
    reader.required("createdAt", note.createdAt);
    return std::move(reader).finish(std::move(note));
}

void MeetingTermNote::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "heardAs", heardAs);
    RecordCoding::encodeMember(writer, "canonical", canonical);
    RecordCoding::encodeMember(writer, "effectiveAfterSeconds", effectiveAfterSeconds);
    RecordCoding::encodeMember(writer, "createdAt", createdAt);
    writer.endObject();
}

}  // namespace nolt
