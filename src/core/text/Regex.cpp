/*
 * Compiles patterns with ICU and runs searches that report byte offsets. A failed compilation
 * comes back as a RegexError value, while ICU failures during a search go to icutext::check. Each
 * public search builds its own Search, which holds the ICU matcher and its position, so the shared
 * pattern is only read. A match is taken from the matcher by current() right after a successful
 * find(), before the next find() moves on.
 */
#include "core/text/Regex.h"

#include "core/text/IcuText.h"

#include <unicode/regex.h>

#include <algorithm>
#include <cctype>

namespace nolt {

namespace {

// "U_REGEX_MISSING_CLOSE_BRACKET" becomes "missing close bracket".
std::string reasonText(UErrorCode status) {
    std::string name = u_errorName(status);
    // The longer prefix is tried first: "U_" also starts every "U_REGEX_" name and would leave
    // "regex" in the text.
    for (const std::string_view prefix : {"U_REGEX_", "U_"}) {
        if (name.starts_with(prefix)) {
            name.erase(0, prefix.size());
            break;
        }
    }
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return c == '_' ? ' ' : static_cast<char>(std::tolower(c)); });
    return name;
}

// A matcher of `pattern` over `text`, for one search on the calling thread.
class Search {
public:
    // The searched bytes are not copied here, so `text` and the pattern must outlive the Search.
    // text_ is declared before matcher_ so that the matcher is destroyed first.
    Search(const icu::RegexPattern& pattern, std::string_view text) : text_(text) {
        UErrorCode status = U_ZERO_ERROR;
        matcher_.reset(pattern.matcher(status));
        icutext::check(status, "RegexPattern::matcher");
        matcher_->reset(text_.get());
    }

    bool find() {
        UErrorCode status = U_ZERO_ERROR;
        const bool found = matcher_->find(status);
        icutext::check(status, "RegexMatcher::find");
        return found;
    }

    bool matchesWhole() {
        UErrorCode status = U_ZERO_ERROR;
        const bool matched = matcher_->matches(status);
        icutext::check(status, "RegexMatcher::matches");
        return matched;
    }

    // Valid only after a find() that returned true; ICU reports an error status for group
    // positions without a match. Group 0 is added first, which Match::range() relies on.
    Regex::Match current() {
        Regex::Match match;
        const int32_t groups = matcher_->groupCount();
        for (int32_t group = 0; group <= groups; ++group) {
            UErrorCode status = U_ZERO_ERROR;
            const int64_t begin = matcher_->start64(group, status);
            const int64_t end = matcher_->end64(group, status);
            icutext::check(status, "RegexMatcher::start64");
            // ICU gives -1 for a group that took no part, as the second one in "(a)|(b)" matched
            // against "a". The empty entry keeps later groups at their own numbers.
            if (begin < 0) {
                match.groups.emplace_back(std::nullopt);
            } else {
                match.groups.emplace_back(TextRange{static_cast<std::size_t>(begin), static_cast<std::size_t>(end)});
            }
        }
        return match;
    }

private:
    icutext::Utf8Text text_;
    std::unique_ptr<icu::RegexMatcher> matcher_;
};

}  // namespace

// An index beyond the last group and a group that took no part both give none, so a caller cannot
// tell them apart here.
std::optional<TextRange> Regex::Match::group(std::size_t index) const {
    return index < groups.size() ? groups[index] : std::nullopt;
}

Regex::Regex(std::string pattern, std::shared_ptr<const icu::RegexPattern> compiled)
    : pattern_(std::move(pattern)), compiled_(std::move(compiled)) {}

std::expected<Regex, RegexError> Regex::compile(std::string_view pattern) { return compile(pattern, Options{}); }

std::expected<Regex, RegexError> Regex::compile(std::string_view pattern, Options options) {
    const icu::UnicodeString source = icutext::toUnicode(pattern);
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(source, options.caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, where, status));
    if (U_FAILURE(status)) {
        // ICU's offset counts UTF-16 units, while RegexError counts scalars: a character outside
        // the BMP before the stop is two units but one position. The clamp keeps the offset inside
        // `source` for the count.
        const int32_t offset = std::clamp(where.offset, 0, source.length());
        return std::unexpected(RegexError{std::string(pattern), reasonText(status),
                                          static_cast<std::size_t>(source.countChar32(0, offset))});
    }
    return Regex(std::string(pattern), std::move(compiled));
}

std::string Regex::escaped(std::string_view literal) {
    // \Q...\E quotes everything up to the next \E, so a literal "\E" closes the quote, is
    // written as an escaped backslash and "E", and the quote reopens.
    std::string out = "\\Q";
    std::size_t begin = 0;
    for (std::size_t found = literal.find("\\E"); found != std::string_view::npos; found = literal.find("\\E", begin)) {
        out.append(literal.substr(begin, found - begin));
        // The literal a\Eb comes out as \Qa\E\\E\Qb\E: quoted "a", an escaped backslash, a plain
        // "E", then quoted "b".
        out.append("\\E\\\\E\\Q");
        begin = found + 2;
    }
    out.append(literal.substr(begin));
    out.append("\\E");
    return out;
}

// Not the same as a first match that spans the text: for "a|ab" over "ab", find() stops at "a",
// while ICU's matches() goes on to the alternative that reaches the end.
bool Regex::matchesWhole(std::string_view text) const { return Search(*compiled_, text).matchesWhole(); }

bool Regex::isFound(std::string_view text) const { return Search(*compiled_, text).find(); }

std::optional<Regex::Match> Regex::firstMatch(std::string_view text) const {
    Search search(*compiled_, text);
    if (!search.find()) {
        return std::nullopt;
    }
    return search.current();
}

std::vector<Regex::Match> Regex::allMatches(std::string_view text) const {
    Search search(*compiled_, text);
    std::vector<Match> matches;
    // ICU resumes after the previous match and steps forward past an empty one, so a pattern that
    // can match nothing still ends the loop.
    while (search.find()) {
        matches.push_back(search.current());
    }
    return matches;
}

std::string Regex::replacingAll(std::string_view text, std::string_view replacement) const {
    return replacing(text, replacement, true);
}

std::string Regex::replacingFirst(std::string_view text, std::string_view replacement) const {
    return replacing(text, replacement, false);
}

// Builds the result from the source bytes between matches instead of using ICU's own replacement,
// which would read "$" and backslashes in `replacement` as syntax.
std::string Regex::replacing(std::string_view text, std::string_view replacement, bool all) const {
    Search search(*compiled_, text);
    std::string out;
    std::size_t copied = 0;
    while (search.find()) {
        const TextRange range = search.current().range();
        out.append(text.substr(copied, range.begin - copied));
        out.append(replacement);
        // Everything before `copied` is already in `out`. Replacing "[0-9]+" by "#" in "a1b22"
        // adds "a#" and sets it to 2, then adds "b#" and sets it to 5.
        copied = range.end;
        if (!all) {
            break;
        }
    }
    // Adds the rest after the last replacement; without a match `copied` is still 0 and the text
    // comes back unchanged.
    out.append(text.substr(copied));
    return out;
}

}  // namespace nolt
