// One invitee of a meeting's linked calendar event, kept in the meeting's `attendees` list and
// identified there by `id`.
//
// "id" is required; every other field falls back to its default when absent, null or
// unreadable ("source" to "unknown"). Unknown keys are kept and written back first. The two
// flags are written only when true. A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct MeetingAttendee {
    UUID id = UUID::random();
    // As the calendar gave them.
    std::optional<std::string> name;
    std::optional<std::string> email;
    bool isOrganizer = false;
    // The calendar's own user.
    bool isSelf = false;
    // The invitee's answer as a calendar response text ("accepted", "declined", ...).
    std::optional<std::string> response;
    // Where the attendee was copied from: the provider text of the calendar event.
    std::string source;
    UnknownFields unknownFields;

    // The name trimmed of white space and line breaks, when that is not empty and holds no "@".
    std::optional<std::string> usableName() const;
    // The name shown: the usable name, else one derived from the e-mail address, else none.
    std::optional<std::string> displayName() const;
    // Whether displayName came from the e-mail address.
    bool nameIsFromEmail() const;

    // A name made from an e-mail address's local part: two or three pieces split at ".", "_"
    // and "-", each of at least two letters of any script, each with its first character
    // upper-cased and the rest lower-cased, joined by spaces ("ab.cd" gives "Ab Cd"); nothing
    // otherwise.
    static std::optional<std::string> nameFromEmail(const std::optional<std::string>& email);

    [[nodiscard]] static std::expected<MeetingAttendee, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const MeetingAttendee&) const = default;
};

}  // namespace nolt
