// A compiled ICU regular expression over UTF-8 texts. ICU syntax: Unicode property classes
// (\p{L}), look-behind, inline flags such as (?i), and \s meaning Unicode White_Space.
// Positions are byte offsets into the searched text.
//
// Compile once (a function-local static for constant patterns) and share: a Regex is
// immutable after compilation, every search makes its own ICU matcher, so any number of
// threads may use one Regex at the same time. Copies share the compiled pattern.
//
// Outside text never becomes a pattern: build patterns from it with `escaped`, and replace with
// `replacingAll`/`replacingFirst`, which insert the replacement literally ("$1" stays "$1").
#pragma once

#include <unicode/uversion.h>

#include "core/text/RegexError.h"
#include "core/text/TextRange.h"

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace nolt {

class Regex {
public:
    struct Options {
        bool caseInsensitive = false;
    };

    // One match: group 0 is the whole match, groups 1... the capture groups; a group that took
    // no part in the match is none.
    struct Match {
        std::vector<std::optional<TextRange>> groups;

        TextRange range() const { return *groups.front(); }
        std::optional<TextRange> group(std::size_t index) const;
    };

    [[nodiscard]] static std::expected<Regex, RegexError> compile(std::string_view pattern);
    [[nodiscard]] static std::expected<Regex, RegexError> compile(std::string_view pattern, Options options);

    // A pattern that matches exactly `literal`, whatever characters it holds.
    static std::string escaped(std::string_view literal);

    const std::string& pattern() const { return pattern_; }

    // True when the whole of `text` matches.
    bool matchesWhole(std::string_view text) const;
    // True when a match occurs anywhere in `text`.
    bool isFound(std::string_view text) const;
    std::optional<Match> firstMatch(std::string_view text) const;
    // Every match, left to right, without overlap.
    std::vector<Match> allMatches(std::string_view text) const;

    // `text` with every match (or the first one) replaced by `replacement` taken literally.
    std::string replacingAll(std::string_view text, std::string_view replacement) const;
    std::string replacingFirst(std::string_view text, std::string_view replacement) const;

private:
    Regex(std::string pattern, std::shared_ptr<const icu::RegexPattern> compiled);

    std::string replacing(std::string_view text, std::string_view replacement, bool all) const;

    std::string pattern_;
    std::shared_ptr<const icu::RegexPattern> compiled_;
};

}  // namespace nolt
