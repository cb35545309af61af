/*
 * Converts a join link to and from JSON and checks that its address has the form of an absolute
 * URL. One table holds the stored text and the display name of each kind, and the lookups in both
 * directions go through it. Reading checks the address first and the kind second; writing does no
 * checks.
 */
#include "core/calendar/ConferenceLink.h"

#include "core/json/RecordReader.h"

namespace nolt {

namespace {

struct KindNames {
    ConferenceLink::Kind kind;
    std::string_view text;
    std::string_view displayName;
};

// Indexed by the enum's value in namesOf, so the rows must stand in the order of Kind; a new kind
// needs its row at the same position.
constexpr std::array<KindNames, 5> kKinds{{
    {ConferenceLink::Kind::zoom, "zoom", "Zoom"},
    {ConferenceLink::Kind::meet, "meet", "Google Meet"},
    {ConferenceLink::Kind::teams, "teams", "Microsoft Teams"},
    {ConferenceLink::Kind::webex, "webex", "Webex"},
    {ConferenceLink::Kind::other, "other", "Video call"},
}};

const KindNames& namesOf(ConferenceLink::Kind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

bool isASCIIAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isASCIIDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isASCIIDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Characters no URL holds unescaped: controls, space and the RFC 3986 excluded set.
bool isExcluded(unsigned char c) {
    // Bytes from 0x80 up are not listed, so unescaped UTF-8 passes, as do "[" and "]".
    return c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
           c == '{' || c == '|' || c == '}';
}

}  // namespace

std::string_view ConferenceLink::kindText(Kind kind) { return namesOf(kind).text; }

std::optional<ConferenceLink::Kind> ConferenceLink::kindFromText(std::string_view text) {
    for (const KindNames& names : kKinds) {
        if (names.text == text) {
            return names.kind;
        }
    }
    return std::nullopt;
}

std::string_view ConferenceLink::displayName(Kind kind) { return namesOf(kind).displayName; }

bool ConferenceLink::isURLText(std::string_view text) {
    const std::size_t colon = text.find(':');
    // An empty text has no colon and stops at the second test, before text[0] is read.
    if (colon == 0 || colon == std::string_view::npos || !isASCIIAlpha(text[0])) {
        return false;
    }
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!isASCIIAlpha(c) && !isASCIIDigit(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isExcluded(c)) {
            return false;
        }
        // Both digits must lie inside the text: "a:%41" passes, while "a:%4" ends one character
        // early and fails.
        if (c == '%' && (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))) {
            return false;
        }
    }
    return true;
}

std::expected<ConferenceLink, JSONError> ConferenceLink::fromJSON(JSONElement element) {
    ConferenceLink link;
    std::string kind;
    RecordReader reader(element);
    reader.required("url", link.url);
    reader.required("kind", kind);
    // Each check runs only while nothing has failed, so a missing url is reported as such and not
    // as a malformed one.
    if (!reader.failed() && !isURLText(link.url)) {
        reader.fail(JSONError{.code = JSONError::Code::typeMismatch, .path = "url", .expected = "a URL"});
    }
    if (!reader.failed()) {
        const std::optional<Kind> known = kindFromText(kind);
        if (!known) {
            reader.fail(JSONError{.code = JSONError::Code::typeMismatch, .path = "kind", .expected = "a link kind"});
        } else {
            link.kind = *known;
        }
    }
    return std::move(reader).finish(std::move(link));
}

void ConferenceLink::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    writer.key("url");
    writer.string(url);
    writer.key("kind");
    // The text is stored, not the enum's number, so the numbering can change without altering the
    // meaning of saved links.
    writer.string(kindText(kind));
    writer.endObject();
}

}  // namespace nolt
