#include "core/calendar/JoinLinkScanner.h"

#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <array>

namespace nolt::JoinLinkScanner {

namespace {

// Every step takes the offset to read at and gives the offset after what it matched, or kNone
// when it does not match there; kNone passed on stays kNone.
constexpr std::size_t kNone = std::string_view::npos;

// The characters other than ASCII letters that fold onto "k" and "s".
constexpr std::string_view kKelvinSign = "\u212A";
constexpr std::string_view kLongS = "\u017F";

std::size_t foldedLetter(std::string_view text, std::size_t at, char lower) {
    const std::string_view folded = lower == 'k' ? kKelvinSign : lower == 's' ? kLongS : std::string_view();
    return !folded.empty() && text.substr(at).starts_with(folded) ? at + folded.size() : kNone;
}

// One character equal to `lower` (an ASCII letter in either case, any other ASCII exactly).
std::size_t character(std::string_view text, std::size_t at, char lower) {
    if (at >= text.size()) {
        return kNone;
    }
    const char c = text[at];
    const bool isLetter = lower >= 'a' && lower <= 'z';
    if (c == lower || (isLetter && c == lower - 'a' + 'A')) {
        return at + 1;
    }
    return isLetter ? foldedLetter(text, at, lower) : kNone;
}

std::size_t literal(std::string_view text, std::size_t at, std::string_view lower) {
    for (const char c : lower) {
        at = character(text, at, c);
    }
    return at;
}

// The first of `alternatives` that matches at `at`.
std::size_t oneOf(std::string_view text, std::size_t at, std::initializer_list<std::string_view> alternatives) {
    for (const std::string_view alternative : alternatives) {
        if (const std::size_t end = literal(text, at, alternative); end != kNone) {
            return end;
        }
    }
    return kNone;
}

// One character of [a-z], or of [a-z0-9-] when `label`.
std::size_t letter(std::string_view text, std::size_t at, bool label) {
    if (at >= text.size()) {
        return kNone;
    }
    const char c = text[at];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (label && ((c >= '0' && c <= '9') || c == '-'))) {
        return at + 1;
    }
    const std::size_t kelvin = foldedLetter(text, at, 'k');
    return kelvin != kNone ? kelvin : foldedLetter(text, at, 's');
}

std::size_t letters(std::string_view text, std::size_t at, int count) {
    for (int i = 0; i < count; ++i) {
        at = letter(text, at, false);
    }
    return at;
}

// [a-z0-9-]+, as long as it goes: no shorter run can be followed by what follows a label.
std::size_t label(std::string_view text, std::size_t at) {
    std::size_t end = letter(text, at, true);
    for (std::size_t next = end; next != kNone; next = letter(text, next, true)) {
        end = next;
    }
    return end;
}

// [^\s<>"'()]*, as long as it goes.
std::size_t linkRest(std::string_view text, std::size_t at) {
    if (at == kNone) {
        return kNone;
    }
    constexpr std::string_view kStops = "<>\"'()";
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (Whitespace::contains(Whitespace::Set::whiteSpace, byte) || kStops.find(text[at]) != kStops.npos) {
                break;
            }
            ++at;
            continue;
        }
        const Utf8::Scalar scalar = *Utf8::Scalars::Iterator(text, at);
        if (Whitespace::contains(Whitespace::Set::whiteSpace, scalar.value)) {
            break;
        }
        at += scalar.length;
    }
    return at;
}

// [^\s<>"'()]+
std::size_t nonEmptyLinkRest(std::string_view text, std::size_t at) {
    const std::size_t end = linkRest(text, at);
    return end == at ? kNone : end;
}

// zoom(?:gov)?\.(?:us|com)/(?:j|my|s|w|wc/join)/[^\s<>"'()]+
std::size_t zoomFromHost(std::string_view text, std::size_t at) {
    at = oneOf(text, literal(text, at, "zoom"), {"gov.", "."});
    at = oneOf(text, at, {"us/", "com/"});
    at = oneOf(text, at, {"j/", "my/", "s/", "w/", "wc/join/"});
    return nonEmptyLinkRest(text, at);
}

std::size_t zoom(std::string_view text, std::size_t at) {
    at = literal(text, at, "https://");
    if (at == kNone) {
        return kNone;
    }
    // A label and its dot first; then, should the rest not follow it, the host right away.
    if (const std::size_t dot = character(text, label(text, at), '.'); dot != kNone) {
        if (const std::size_t end = zoomFromHost(text, dot); end != kNone) {
            return end;
        }
    }
    return zoomFromHost(text, at);
}

std::size_t meet(std::string_view text, std::size_t at) {
    at = literal(text, at, "https://meet.google.com/");
    at = letters(text, character(text, letters(text, at, 3), '-'), 4);
    at = letters(text, character(text, at, '-'), 3);
    const std::size_t query = character(text, at, '?');
    return query != kNone ? linkRest(text, query) : at;
}

std::size_t teams(std::string_view text, std::size_t at) {
    at = oneOf(text, literal(text, at, "https://teams."), {"microsoft", "live"});
    at = oneOf(text, literal(text, at, ".com/"), {"l/meetup-join", "meet", "v2/?meetingjoin"});
    return linkRest(text, at);
}

std::size_t webex(std::string_view text, std::size_t at) {
    at = literal(text, label(text, literal(text, at, "https://")), ".webex.com/");
    if (at == kNone) {
        return kNone;
    }
    std::size_t path = oneOf(text, at, {"meet", "join"});
    if (path == kNone) {
        path = literal(text, label(text, at), "/j.php");
    }
    if (path == kNone) {
        path = literal(text, at, "wbxmjs/joinservice");
    }
    return linkRest(text, path);
}

}  // namespace

std::optional<TextRange> firstMatch(ConferenceLink::Kind kind, std::string_view text) {
    std::size_t (*match)(std::string_view, std::size_t) = nullptr;
    switch (kind) {
        case ConferenceLink::Kind::zoom: match = zoom; break;
        case ConferenceLink::Kind::meet: match = meet; break;
        case ConferenceLink::Kind::teams: match = teams; break;
        case ConferenceLink::Kind::webex: match = webex; break;
        case ConferenceLink::Kind::other: return std::nullopt;
    }
    // Every match starts with "h" or "H".
    std::size_t lower = text.find('h');
    std::size_t upper = text.find('H');
    while (lower != kNone || upper != kNone) {
        const std::size_t at = std::min(lower, upper);
        if (const std::size_t end = match(text, at); end != kNone) {
            return TextRange{.begin = at, .end = end};
        }
        (at == lower ? lower : upper) = text.find(text[at], at + 1);
    }
    return std::nullopt;
}

}  // namespace nolt::JoinLinkScanner
