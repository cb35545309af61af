#include "core/model/MeetingSpeaker.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"
#include "core/speakers/SpeakerRoster.h"

namespace nolt {

using RecordCoding::encodeMember;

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
    encodeMember(writer, "name", SpeakerRoster::cleaned(name));
    encodeMember(writer, "voices", voices);
    writer.endObject();
}

}  // namespace nolt
