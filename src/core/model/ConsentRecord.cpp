/*
 * Reads and writes the consent record and gives each status its display title, symbol and kebab
 * form. Reading is forgiving: once the value is known to be an object, each key falls back on its
 * own, and unreadable markers and unknown keys are set aside in the record. Writing puts those
 * kept parts back, so a read followed by a write does not lose them. The status helpers share one
 * table and fall back for a status it does not hold.
 */
#include "core/model/ConsentRecord.h"

#include "core/json/RecordReader.h"
#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

#include <utility>

namespace nolt {

namespace {

// Used by both reading and writing, and must list every key the record handles itself. A handled
// key left out here would also be collected as unknown and then be written twice.
const KnownKeys& consentRecordKeys() {
    static const KnownKeys keys{"status",  "statusChangedAt",     "note",
                                "markers", "reminderDismissedAt", "otherParticipantsRemovedAt"};
    return keys;
}

struct StatusText {
    const ConsentRecord::Status* status;
    std::string_view title;
    std::string_view symbol;
};

// Built on the first call and shared afterwards. The entries hold addresses of the named statuses,
// not copies, which works because those constants live as long as the program.
const std::array<StatusText, 4>& statusTexts() {
    static const std::array<StatusText, 4> texts{{
        {&ConsentRecord::Status::notRecorded, "Consent not noted", "hand.raised"},
        {&ConsentRecord::Status::disclosedInChat, "Disclosed in chat", "text.bubble"},
        {&ConsentRecord::Status::verbalConsent, "Verbal consent", "checkmark.bubble"},
        {&ConsentRecord::Status::participantObjected, "Participant objected", "hand.raised.slash"},
    }};
    return texts;
}

// Returns null for a status outside the four; callers must test for it before using the texts.
const StatusText* textsOf(const ConsentRecord::Status& status) {
    for (const StatusText& text : statusTexts()) {
        if (*text.status == status) return &text;
    }
    return nullptr;
}

// A user-perceived character is upper case when it is one upper-case scalar, or, made of
// several, when upper-casing keeps it and lower-casing changes it.
bool isUpperCaseCharacter(std::string_view character) {
    // Encoding the first scalar again and comparing byte counts shows whether it is the whole
    // character. A precomposed "É" takes 2 bytes both ways, so its Unicode property decides; "E"
    // with a combining accent is 3 bytes against 1 and goes on to the case mapping.
    std::optional<char32_t> first = Utf8::firstScalar(character);
    std::string single;
    if (first) Utf8::append(single, *first);
    if (first && single.size() == character.size()) {
        return u_hasBinaryProperty(static_cast<UChar32>(*first), UCHAR_UPPERCASE) != 0;
    }
    // The second test rules out characters without case, which upper-casing also leaves unchanged.
    return CaseMapping::uppercased(character) == character && CaseMapping::lowercased(character) != character;
}

}  // namespace

const std::array<ConsentRecord::Status, 4>& ConsentRecord::Status::known() {
    static const std::array<Status, 4> statuses{notRecorded, disclosedInChat, verbalConsent, participantObjected};
    return statuses;
}

std::string ConsentRecord::Status::title() const {
    const StatusText* text = textsOf(*this);
    return text ? std::string(text->title) : rawValue;
}

std::string_view ConsentRecord::Status::symbol() const {
    const StatusText* text = textsOf(*this);
    return text ? text->symbol : "questionmark.bubble";
}

// Works on whole user-perceived characters, so a letter and its combining accent are lowered
// together. Each upper-case character gets its own hyphen: "verbalConsent" gives "verbal-consent",
// while "ABc" gives "-a-bc".
std::string ConsentRecord::Status::kebab() const {
    std::string out;
    out.reserve(rawValue.size() + 4);
    for (std::string_view character : Graphemes::characters(rawValue)) {
        if (isUpperCaseCharacter(character)) {
            out.push_back('-');
            out.append(CaseMapping::lowercased(character));
        } else {
            out.append(character);
        }
    }
    return out;
}

std::expected<ConsentRecord, JSONError> ConsentRecord::fromJSON(JSONElement element) {
    RecordReader reader(element);
    // Anything but an object stops here, before reader.object() is used below.
    if (reader.failed()) return std::move(reader).finish(ConsentRecord());
    ConsentRecord record;
    std::optional<std::string> status;
    reader.lenient("status", status);
    // An empty text is treated like a missing one, and the default status stays.
    if (status && !status->empty()) record.status = Status(std::move(*status));
    reader.lenient("statusChangedAt", record.statusChangedAt);
    reader.lenient("note", record.note);
    reader.lenient("reminderDismissedAt", record.reminderDismissedAt);
    reader.lenient("otherParticipantsRemovedAt", record.otherParticipantsRemovedAt);
    // A "markers" that is not a list gives no markers and keeps nothing.
    auto markers = RecordCoding::readLossyArray<ConsentMarker>(reader.object(), "markers");
    if (markers && *markers) {
        record.markers = std::move((*markers)->records);
        // The entry is made only when something was unreadable. Equality compares the kept entries
        // too, so an empty one would make a cleanly read record differ from the same record built
        // in code.
        if (!(*markers)->unreadable.empty()) {
            record.unreadableRecords.insert_or_assign("markers", std::move((*markers)->unreadable));
        }
    }
    reader.unknownFields(consentRecordKeys(), record.unknownFields);
    return std::move(reader).finish(std::move(record));
}

void ConsentRecord::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, consentRecordKeys());
    RecordCoding::encodeMember(writer, "status", status);
    RecordCoding::encodeMember(writer, "statusChangedAt", statusChangedAt);
    RecordCoding::encodeMember(writer, "note", note);
    // Takes the readable markers and the kept unreadable ones together, so that both end up under
    // the one "markers" key.
    RecordCoding::encodeLossyArray(writer, "markers", markers, unreadableRecords);
    RecordCoding::encodeMember(writer, "reminderDismissedAt", reminderDismissedAt);
    RecordCoding::encodeMember(writer, "otherParticipantsRemovedAt", otherParticipantsRemovedAt);
    writer.endObject();
}

}  // namespace nolt
