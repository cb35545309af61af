#include "core/calendar/ConferenceLinkDetector.h"

#include "core/calendar/JoinLinkScanner.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <array>
#include <string>

namespace nolt::ConferenceLinkDetector {

namespace {

// hostPart must occur in every match of its pattern, because detect skips the scanner where it is
// missing; a part that is too narrow would lose links.
struct Pattern {
    ConferenceLink::Kind kind;
    // Lower-case text every match holds, to skip the search in texts without it.
    std::string_view hostPart;
};

// In the order their matches win ties.
constexpr std::array<Pattern, 4> kPatterns{{
    {ConferenceLink::Kind::zoom, "zoom"},
    {ConferenceLink::Kind::meet, "meet.google.com"},
    {ConferenceLink::Kind::teams, "teams."},
    {ConferenceLink::Kind::webex, ".webex.com"},
}};

// The text with every "&amp;" read as "&", in `buffer` unless it holds none.
std::string_view withoutAmpEntities(std::string_view text, std::string& buffer) {
    // The result views either `text` or `buffer`, so both must outlive it. Replaced text is not
    // read again: "&amp;amp;" becomes "&amp;", not "&".
    std::size_t at = text.find("&amp;");
    if (at == std::string_view::npos) {
        return text;
    }
    buffer.reserve(text.size());
    std::size_t from = 0;
    for (; at != std::string_view::npos; at = text.find("&amp;", from)) {
        buffer.append(text.substr(from, at - from));
        buffer.push_back('&');
        from = at + 5;
    }
    buffer.append(text.substr(from));
    return buffer;
}

char asciiLowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `text` is lowered; `lower` must already be in lower case, or its capitals match nothing.
bool equalsASCIICaseless(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() &&
           std::ranges::equal(text, lower, [](char c, char l) { return asciiLowered(c) == l; });
}

// Where `lower` first occurs in `text` with its ASCII letters lower-cased, or npos. Candidates
// are found by the library's search for the first character in either case.
std::size_t findASCIICaseless(std::string_view text, std::string_view lower) {
    // `lower` must not be empty, since front() needs a character.
    const char first = lower.front();
    const char upper = first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
    std::size_t nextLower = text.find(first);
    std::size_t nextUpper = upper == first ? std::string_view::npos : text.find(upper);
    while (true) {
        // npos is the largest value, so min picks the nearer real candidate. Only the position
        // just tried moves on below; the other stays valid and is not searched again.
        const std::size_t at = std::min(nextLower, nextUpper);
        // Later candidates have even less room left, so the search can end here.
        if (at == std::string_view::npos || text.size() - at < lower.size()) {
            return std::string_view::npos;
        }
        if (equalsASCIICaseless(text.substr(at, lower.size()), lower)) {
            return at;
        }
        if (at == nextLower) {
            nextLower = text.find(first, at + 1);
        } else {
            nextUpper = text.find(upper, at + 1);
        }
    }
}

bool isTrailingPunctuation(char c) {
    return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ']' || c == '>';
}

}  // namespace

std::optional<ConferenceLink> detect(std::string_view original) {
    // Every link starts with the scheme: the search starts at its first occurrence, and only
    // the patterns whose host occurs after it run.
    const std::size_t schemeAt = findASCIICaseless(original, "https://");
    if (schemeAt == std::string_view::npos) {
        return std::nullopt;
    }
    std::string buffer;
    const std::string_view text = withoutAmpEntities(original.substr(schemeAt), buffer);
    std::optional<ConferenceLink> best;
    std::size_t bestStart = 0;
    for (const Pattern& pattern : kPatterns) {
        if (findASCIICaseless(text, pattern.hostPart) == std::string_view::npos) {
            continue;
        }
        const std::optional<TextRange> range = JoinLinkScanner::firstMatch(pattern.kind, text);
        if (!range) {
            continue;
        }
        std::string_view candidate = range->of(text);
        // Repeats for runs of punctuation: a match ending in "/j/5?!" is cut to "/j/5".
        while (!candidate.empty() && isTrailingPunctuation(candidate.back())) {
            candidate.remove_suffix(1);
        }
        if (!ConferenceLink::isURLText(candidate)) {
            continue;
        }
        // All patterns search the same `text`, so their offsets compare directly. The strict "<"
        // keeps the earlier pattern on a tie. The address is copied because `text` may view the
        // local buffer.
        if (!best || range->begin < bestStart) {
            best = ConferenceLink{.url = std::string(candidate), .kind = pattern.kind};
            bestStart = range->begin;
        }
    }
    return best;
}

std::optional<ConferenceLink> detect(std::span<const std::optional<std::string_view>> texts) {
    for (const std::optional<std::string_view>& text : texts) {
        if (!text || text->empty()) {
            continue;
        }
        if (std::optional<ConferenceLink> link = detect(*text)) {
            return link;
        }
    }
    return std::nullopt;
}

std::optional<ConferenceLink> linkForJoinURL(std::optional<std::string_view> address) {
    if (!address) {
        return std::nullopt;
    }
    const std::string_view trimmed = Whitespace::trimmed(*address);
    if (trimmed.empty() || !ConferenceLink::isURLText(trimmed)) {
        return std::nullopt;
    }
    // isURLText has passed, so a colon exists and the scheme is not empty.
    const std::string_view scheme = trimmed.substr(0, trimmed.find(':'));
    if (!equalsASCIICaseless(scheme, "https") && !equalsASCIICaseless(scheme, "http")) {
        return std::nullopt;
    }
    if (std::optional<ConferenceLink> link = detect(trimmed)) {
        return link;
    }
    return ConferenceLink{.url = std::string(trimmed), .kind = ConferenceLink::Kind::other};
}

}  // namespace nolt::ConferenceLinkDetector
