#include "core/storage/SpeakerRosterInput.h"

#include "core/storage/ProjectionFields.h"
#include "core/json/JSONArray.h"
#include "core/json/JSONObject.h"

namespace nolt {

namespace fields = ProjectionFields;

std::optional<SpeakerRosterInput::Person> SpeakerRosterInput::Person::fromJSON(JSONElement element) {
    const std::expected<JSONObject, JSONError> object = element.object();
    if (!object) {
        return std::nullopt;
    }
    const fields::Field<UUID> id = fields::uuid(*object, "id");
    if (!id.present()) {
        return std::nullopt;
    }
    Person person{id.value, fields::owned(fields::text(*object, "name").optional()), {}};
    if (const std::optional<JSONElement> voices = fields::member(*object, "voices")) {
        if (const std::expected<JSONArray, JSONError> list = voices->array()) {
            const JSONArray elements = *list;
            for (const JSONElement voice : elements) {
                const std::expected<std::string_view, JSONError> text = voice.string();
                if (!text) {
                    person.voices.clear();
                    break;
                }
                person.voices.emplace_back(*text);
            }
        }
    }
    return person;
}

std::optional<SpeakerRosterInput::Assignment> SpeakerRosterInput::Assignment::fromJSON(JSONElement element) {
    const std::expected<JSONObject, JSONError> object = element.object();
    if (!object) {
        return std::nullopt;
    }
    const fields::Field<UUID> segmentID = fields::uuid(*object, "segmentID");
    const fields::Field<UUID> speakerID = fields::uuid(*object, "speakerID");
    const fields::Field<Timestamp> assignedAt = fields::date(*object, "assignedAt");
    if (!segmentID.present() || !speakerID.present() || assignedAt.wrong()) {
        return std::nullopt;
    }
    return Assignment{segmentID.value, speakerID.value, assignedAt.optional()};
}

}  // namespace nolt
