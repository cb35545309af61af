/*
 * Reads and writes a directly stated term as a JSON object, handling only the id here and passing
 * the other members to TermFields, which MeetingTermCorrection uses as well.
 */
#include "core/model/MeetingTermNote.h"

#include "core/model/TermFields.h"

namespace nolt {

std::expected<MeetingTermNote, JSONError> MeetingTermNote::fromJSON(JSONElement element) {
    MeetingTermNote note{.id = UUID()};
    RecordReader reader(element);
    reader.required("id", note.id);
    TermFields::read(reader, note);
    return std::move(reader).finish(std::move(note));
}

void MeetingTermNote::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "id", id);
    TermFields::write(writer, *this);
    writer.endObject();
}

}  // namespace nolt
