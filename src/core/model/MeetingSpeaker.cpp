/*
 * Reads and writes a meeting speaker as a JSON object and holds the cleaning rule for names. The
 * rule runs on writing, not on reading, so a speaker in memory can carry a name that the next save
 * shortens or leaves out.
 */
#include "core/model/MeetingSpeaker.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

namespace nolt {

using RecordCoding::encodeMember;

std::optional<std::string> MeetingSpeaker::cleaned(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    const std::string_view trimmed = Whitespace::trimmed(*text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    // Trimming comes before the cut, so leading spaces do not use up any of the 80 characters.
    return std::string(Graphemes::prefix(trimmed, maximumNameCharacters));
}

std::expected<MeetingSpeaker, JSONError> MeetingSpeaker::fromJSON(JSONElement element) {
    RecordReader reader(element);
    MeetingSpeaker speaker;
    reader.required("id", speaker.id);
    reader.lenient("name", speaker.name);
    reader.lenient("voices", speaker.voices, {});
    return std::move(reader).finish(std::move(speaker));
}

void MeetingSpeaker::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "id", id);
    encodeMember(writer, "name", cleaned(name));
    encodeMember(writer, "voices", voices);
    writer.endObject();
}

}  // namespace nolt
