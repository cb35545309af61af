/*
 * Reads and writes a meeting's state on this machine, with Meeting's own text mapping used in both
 * directions.
 */
#include "core/storage/MeetingLocalState.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"
#include "core/json/SchemaVersion.h"

namespace nolt {

std::expected<MeetingLocalState, JSONError> MeetingLocalState::fromJSON(JSONElement element) {
    RecordReader reader(element);
    MeetingLocalState local;
    std::optional<std::string> state;
    reader.optional("state", state);
    reader.optional("error", local.error);
    // Without a text the member keeps its initial draft.
    if (state) {
        local.state = Meeting::stateFromText(*state).value_or(Meeting::State::draft);
    }
    // A wrong JSON kind met by the reads above surfaces here, so the draft default does not hide
    // it.
    return std::move(reader).finish(std::move(local));
}

void MeetingLocalState::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "schemaVersion", SchemaVersion::current);
    writer.key("state");
    writer.string(Meeting::stateText(state));
    RecordCoding::encodeMember(writer, "error", error);
    writer.endObject();
}

}  // namespace nolt
