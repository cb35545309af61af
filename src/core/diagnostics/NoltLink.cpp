/*
 * Builds the text of a meeting link and reads such a link back. The readers lean on parse, which
 * cuts a URL into views; meetingID checks scheme, host and path, queryItem searches the query once
 * meetingID has accepted the URL, and seconds turns one item into a number. A failure at any stage
 * travels up as an empty optional. Nothing is kept between calls, and the views in URLParts are
 * valid only while the URL text lives.
 */
#include "core/diagnostics/NoltLink.h"

#include <cmath>
#include <vector>

#include "core/text/NumberText.h"
#include "core/text/PercentEncoding.h"

namespace nolt::NoltLink {

namespace {

constexpr std::string_view kHost = "meeting";

// The parts of an RFC 3986 URI that links use; the fragment is dropped.
struct URLParts {
    std::string_view scheme;
    std::optional<std::string_view> host;  // none without an authority ("//")
    std::string_view path;
    std::optional<std::string_view> query;
};

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isSchemeCharacter(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Only the first text is folded, so a capital letter in lowerCase would never match.
bool equalsIgnoringAsciiCase(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lowerCase[i]) return false;
    }
    return true;
}

std::optional<URLParts> parse(std::string_view url) {
    URLParts parts;
    const std::size_t colon = url.find(':');
    // The colon test comes before front(), which must not be called on an empty text: there find
    // gives npos and the test stops.
    if (colon == 0 || colon == std::string_view::npos || !isAsciiLetter(url.front())) return std::nullopt;
    for (char c : url.substr(0, colon)) {
        if (!isSchemeCharacter(c)) return std::nullopt;
    }
    parts.scheme = url.substr(0, colon);
    std::string_view rest = url.substr(colon + 1);
    // The fragment goes before the query is looked for, so a "?" after "#" does not start one.
    rest = rest.substr(0, rest.find('#'));
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        parts.query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    // Without "//" the host stays none, and meetingID turns down "nolt:meeting/<id>" for that
    // reason.
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // User information ends at the last "@" and a port starts at the first ":" after it:
        // "me@meeting:80" leaves "meeting".
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        parts.host = authority.substr(0, authority.find(':'));
    }
    parts.path = rest;
    return parts;
}

}  // namespace

std::string meeting(const UUID& meetingID, std::optional<double> seconds) {
    std::string link = "nolt://meeting/" + meetingID.text();
    if (seconds && std::isfinite(*seconds) && *seconds >= 0) {
        link += "?t=";
        link += NumberText::fixed(*seconds, *seconds == std::trunc(*seconds) ? 0 : 1);
    }
    return link;
}

std::optional<UUID> meetingID(std::string_view url) {
    const std::optional<URLParts> parts = parse(url);
    if (!parts || !equalsIgnoringAsciiCase(parts->scheme, scheme) || !parts->host ||
        !equalsIgnoringAsciiCase(*parts->host, kHost)) {
        return std::nullopt;
    }
    std::optional<std::string_view> only;
    std::string_view path = parts->path;
    // Empty components are skipped, so "/<id>/" yields one name, while "/a/b" fails at "b" because
    // a name was already found.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view component = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (component.empty()) continue;
        if (only) return std::nullopt;
        only = component;
    }
    if (!only) return std::nullopt;
    // Decoded only after the path is split, so an encoded "/" stays inside its component and
    // cannot add another.
    const std::optional<std::string> decoded = PercentEncoding::decoded(*only);
    return decoded ? UUID::parse(*decoded) : std::nullopt;
}

std::optional<std::string> queryItem(std::string_view url, std::string_view name) {
    // Also makes the dereference below valid: a URL that meetingID accepts has been parsed
    // successfully.
    if (!meetingID(url)) return std::nullopt;
    std::string_view query = parse(url)->query.value_or(std::string_view());
    while (!query.empty()) {
        const std::size_t ampersand = query.find('&');
        const std::string_view item = query.substr(0, ampersand);
        query = ampersand == std::string_view::npos ? std::string_view() : query.substr(ampersand + 1);
        const std::size_t equals = item.find('=');
        // Names are compared decoded, so "%74=5" matches "t". A name that cannot be decoded is an
        // empty optional, equals no name and is passed over.
        if (PercentEncoding::decoded(item.substr(0, equals)) != name) continue;
        // The search stops at the first match even without a value: "t&t=5" gives nothing, while
        // "t=" goes on to decode an empty value.
        if (equals == std::string_view::npos) return std::nullopt;
        return PercentEncoding::decoded(item.substr(equals + 1));
    }
    return std::nullopt;
}

std::optional<double> seconds(std::string_view url) {
    const std::optional<std::string> value = queryItem(url, "t");
    const std::optional<double> number = value ? NumberText::parseCDouble(*value) : std::nullopt;
    if (!number || !std::isfinite(*number) || !(*number >= 0)) return std::nullopt;
    return number;
}

}  // namespace nolt::NoltLink
