#include "core/storage/SpeakerRosterInput.h"

#include "core/json/RecordReader.h"

namespace nolt {

std::expected<SpeakerRosterInput::Person, JSONError> SpeakerRosterInput::Person::fromJSON(JSONElement element) {
    RecordReader reader(element);
    Person person;
    reader.required("id", person.id);
    reader.lenient("name", person.name);
    // A voice list with anything but texts in it is read as no voices at all.
    reader.lenient("voices", person.voices, {});
    return std::move(reader).finish(std::move(person));
}

std::expected<SpeakerRosterInput::Assignment, JSONError> SpeakerRosterInput::Assignment::fromJSON(JSONElement element) {
    RecordReader reader(element);
    Assignment assignment;
    reader.required("segmentID", assignment.segmentID);
    reader.required("speakerID", assignment.speakerID);
    reader.optional("assignedAt", assignment.assignedAt);
    return std::move(reader).finish(std::move(assignment));
}

}  // namespace nolt
