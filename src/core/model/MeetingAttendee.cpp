/*
 * Reads and writes an invitee record and works out which name to show for it. displayName asks
 * usableName first and turns to nameFromEmail when that gives nothing; nameIsFromEmail runs the
 * same chain to tell which source won. nameFromEmail cuts the address into pieces and gives up on
 * the whole address as soon as one word does not look like a name. In the JSON, a missing or
 * unreadable identifier fails the record, while the other known fields fall back to defaults.
 */
#include "core/model/MeetingAttendee.h"

#include "core/json/RecordReader.h"
#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <vector>

namespace nolt {

using RecordCoding::encodeMember;

namespace {

const KnownKeys& attendeeKeys() {
    static const KnownKeys keys{"id", "name", "email", "isOrganizer", "isSelf", "response", "source"};
    return keys;
}

// The non-empty pieces of `text` between any of `separators`.
std::vector<std::string_view> pieces(std::string_view text, std::string_view separators) {
    // The views point into `text`, which has to outlive the returned list.
    std::vector<std::string_view> found;
    std::size_t start = 0;
    while (start <= text.size()) {
        // With no separator left, min turns npos into the end of the text, so the last piece is
        // taken and the next start lies past the end. "a..b" cut at "." gives "a" and "b": the
        // empty piece between the dots fails the test below.
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        if (end > start) {
            found.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return found;
}

// At least two characters, each a letter of any script.
bool isNamePiece(std::string_view piece) {
    // Counted in user-perceived characters, not bytes, so a single accented letter of several
    // bytes is still one character and too short.
    const std::vector<std::string_view> characters = Graphemes::characters(piece);
    if (characters.size() < 2) {
        return false;
    }
    for (std::string_view character : characters) {
        // Looks at the first scalar of the character, so a combining mark that follows its letter
        // does not disqualify it.
        const std::optional<char32_t> scalar = Utf8::firstScalar(character);
        if (!scalar || !CharacterProperties::isLetter(*scalar)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> MeetingAttendee::usableName() const {
    if (!name) {
        return std::nullopt;
    }
    const std::string_view trimmed = Whitespace::trimmed(*name);
    // A name field holding "@" is treated as an address, which sends displayName on to the e-mail.
    if (trimmed.empty() || trimmed.find('@') != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

std::optional<std::string> MeetingAttendee::displayName() const {
    if (std::optional<std::string> usable = usableName()) {
        return usable;
    }
    return nameFromEmail(email);
}

// False also when neither source gives a name, for example no name and an address whose local part
// is the single word "info".
bool MeetingAttendee::nameIsFromEmail() const { return !usableName() && displayName().has_value(); }

std::optional<std::string> MeetingAttendee::nameFromEmail(const std::optional<std::string>& email) {
    if (!email) {
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = pieces(*email, "@");
    if (parts.empty()) {
        return std::nullopt;
    }
    const std::vector<std::string_view> words = pieces(parts.front(), "._-");
    // Empty pieces are already gone, so "ab..cd" counts as two words. One word or four and more
    // give no name.
    if (words.size() < 2 || words.size() > 3) {
        return std::nullopt;
    }
    std::string result;
    for (std::string_view word : words) {
        // One unfit word rejects the whole address: "ab.cd2" gives nothing, rather than "Ab".
        if (!isNamePiece(word)) {
            return std::nullopt;
        }
        if (!result.empty()) {
            result += ' ';
        }
        result += CaseMapping::nameCased(word);
    }
    return result;
}

std::expected<MeetingAttendee, JSONError> MeetingAttendee::fromJSON(JSONElement element) {
    RecordReader reader(element);
    // Skips the random identifier of the default initialiser, since the required read supplies the
    // real one.
    MeetingAttendee attendee{.id = UUID()};
    reader.required("id", attendee.id);
    reader.lenient("name", attendee.name);
    reader.lenient("email", attendee.email);
    reader.lenient("isOrganizer", attendee.isOrganizer, false);
    reader.lenient("isSelf", attendee.isSelf, false);
    reader.lenient("response", attendee.response);
    reader.lenient("source", attendee.source, std::string("unknown"));
    // The value is an object, so gathering its other keys cannot fail.
    reader.unknownFields(attendeeKeys(), attendee.unknownFields);
    return std::move(reader).finish(std::move(attendee));
}

void MeetingAttendee::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, attendeeKeys());
    encodeMember(writer, "id", id);
    encodeMember(writer, "name", name);
    encodeMember(writer, "email", email);
    // Leaving out a false flag loses nothing, because fromJSON reads a missing flag as false.
    if (isOrganizer) {
        encodeMember(writer, "isOrganizer", true);
    }
    if (isSelf) {
        encodeMember(writer, "isSelf", true);
    }
    encodeMember(writer, "response", response);
    encodeMember(writer, "source", source);
    writer.endObject();
}

}  // namespace nolt
