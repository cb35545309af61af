// What the person recording noted about the other participants' consent, the meeting's
// optional "consent": a status with the time it was set, a private note, the marked moments,
// when the disclosure reminder was dismissed and when the other side's audio was removed.
//
// Reading fails only when the value is not an object (the meeting then keeps it raw). Inside
// an object every key is read on its own and falls back to its default: a status that is not
// a non-empty text is "notRecorded", a time that is not a number is absent, a note that is not
// a text is absent (a text is kept as stored), markers that cannot be read are kept verbatim
// under "markers". Other keys are kept and written first; "status" and "markers" are always
// written, the rest only when set. Equal field by field, kept keys and entries included.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/OpenKind.h"
#include "core/json/RecordCoding.h"
#include "core/model/ConsentMarker.h"
#include "core/model/ModelDefaults.h"

#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct ConsentRecord {
    // Open: any text is a status; an unknown one is kept, shown as its text and deletes nothing.
    struct Status : OpenKind<Status> {
        using OpenKind::OpenKind;
        static const Status notRecorded;          // "notRecorded"
        static const Status disclosedInChat;      // "disclosedInChat"
        static const Status verbalConsent;        // "verbalConsent"
        static const Status participantObjected;  // "participantObjected"

        // The four named statuses in the pickers' order.
        static const std::array<Status, 4>& known();

        // "Consent not noted", ...; an unknown status shows its raw text.
        std::string title() const;
        // The symbol image drawn beside the title; "questionmark.bubble" for an unknown one.
        std::string_view symbol() const;
        // The raw text with every upper-case character written as "-" and its lower case
        // ("participantObjected" is "participant-objected"); the first character too.
        std::string kebab() const;
    };

    Status status{std::string(ModelDefaults::ConsentRecord::status)};
    std::optional<Timestamp> statusChangedAt;
    // Trimmed and never empty when set by the meeting operations; kept as stored when read.
    std::optional<std::string> note;
    std::vector<ConsentMarker> markers;
    std::optional<Timestamp> reminderDismissedAt;
    std::optional<Timestamp> otherParticipantsRemovedAt;
    UnknownFields unknownFields;
    UnreadableRecords unreadableRecords;

    [[nodiscard]] static std::expected<ConsentRecord, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const ConsentRecord&) const = default;
};

inline const ConsentRecord::Status ConsentRecord::Status::notRecorded{"notRecorded"};
inline const ConsentRecord::Status ConsentRecord::Status::disclosedInChat{"disclosedInChat"};
inline const ConsentRecord::Status ConsentRecord::Status::verbalConsent{"verbalConsent"};
inline const ConsentRecord::Status ConsentRecord::Status::participantObjected{"participantObjected"};

}  // namespace nolt
