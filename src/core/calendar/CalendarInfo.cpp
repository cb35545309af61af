/*
 * Reads and writes one calendar record as a JSON object; both directions spell the same four
 * member names, so a rename must be made in both.
 */
#include "core/calendar/CalendarInfo.h"

#include "core/json/RecordReader.h"

namespace nolt {

std::expected<CalendarInfo, JSONError> CalendarInfo::fromJSON(JSONElement element) {
    CalendarInfo info;
    RecordReader reader(element);
    reader.required("id", info.id);
    reader.required("name", info.name);
    reader.required("isPrimary", info.isPrimary);
    reader.required("selectedByDefault", info.selectedByDefault);
    // The reads above are not checked one by one: their outcome comes from finish, which must be
    // last.
    return std::move(reader).finish(std::move(info));
}

void CalendarInfo::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "name", name);
    RecordCoding::encodeMember(writer, "isPrimary", isPrimary);
    RecordCoding::encodeMember(writer, "selectedByDefault", selectedByDefault);
    writer.endObject();
}

}  // namespace nolt
