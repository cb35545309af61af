/*
 * Splits a model's reply into stretches of plain text and citations, then rates how well the cited
 * sources support it. parse trims the reply, drops a leading refusal marker, and walks the
 * citation pattern over what is left; numbers expands each bracket's list, and the size of the
 * source list decides which numbers are valid. The rating looks up sources by the valid numbers
 * alone, so it has to follow that walk. text() goes the other way and rebuilds a string from the
 * segments.
 */
#include "core/ask/LibraryAskAnswer.h"

#include "core/ask/LibraryAskPrompt.h"
#include "core/text/CaseMapping.h"
#include "core/text/ConstantRegex.h"
#include "core/text/Graphemes.h"
#include "core/text/Regex.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace nolt {

namespace {

constexpr std::string_view kNothingFound = "The meetings do not answer this question.";
// The largest difference between the two ends of a range, both ends included in the result: 1-20
// expands to 20 numbers, 1-21 to none.
constexpr std::int64_t kMaxRangeSpan = 19;

// Group 1 holds the list without the optional word before it, so "[Sources 1, 3]" gives "1, 3". A
// number has at most four digits, and a bracket with other words or a longer number does not match
// and stays plain text.
const Regex& citationPattern() {
    static const Regex pattern = constantRegex(R"(\[\s*(?:sources?\s*)?(\d{1,4}(?:\s*(?:[,;–-]|and)\s*\d{1,4})*)\s*\])",
                                               Regex::Options{.caseInsensitive = true});
    return pattern;
}

// Every occurrence of `from` in `text` replaced by `to`; `from` compared without letter case
// when asked, since the pattern accepts "and" in any case.
std::string replaced(std::string_view text, std::string_view from, std::string_view to, bool ignoringCase) {
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view rest = text.substr(at, from.size());
        // Near the end `rest` is shorter than `from`, which rules out a hit. Setting bit 0x20 maps
        // ASCII capitals to small letters, which is enough for "and"; it is no general case
        // folding.
        const bool hit =
            rest.size() == from.size() &&
            (ignoringCase ? std::ranges::equal(rest, from, [](char a, char b) { return (a | 0x20) == (b | 0x20); })
                          : rest == from);
        if (hit) {
            result += to;
            at += from.size();
        } else {
            result += text[at++];
        }
    }
    return result;
}

// Splits at any of the separators and drops empty pieces: ",1,,3" at commas gives "1" and "3". The
// pieces are views into `text`, which must outlive them, and no separator may be empty, or the
// scan would stop advancing.
std::vector<std::string_view> pieces(std::string_view text, std::span<const std::string_view> separators) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the last byte, so that the piece after the final separator is stored too.
    for (std::size_t at = 0; at <= text.size();) {
        const auto separator =
            std::ranges::find_if(separators, [&](std::string_view s) { return text.substr(at).starts_with(s); });
        if (at == text.size() || separator != separators.end()) {
            if (at > start) {
                parts.push_back(text.substr(start, at - start));
            }
            if (at == text.size()) {
                break;
            }
            at += separator->size();
            start = at;
        } else {
            ++at;
        }
    }
    return parts;
}

// The whole text must be one number that fits 64 bits; "12a" or an overflow gives nothing.
// std::from_chars does not accept a leading plus, hence its removal first.
std::optional<std::int64_t> integer(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Takes one user-perceived character, which may hold several scalars; each must be filler, so a
// stop carrying a combining mark counts as text.
bool isRefusalFiller(std::string_view character) {
    for (const Utf8::Scalar scalar : Utf8::scalars(character)) {
        const char32_t c = scalar.value;
        if (c != U':' && c != U'.' && c != U'-' && c != U'\u2013' && c != U'\u2014' &&
            !Whitespace::contains(Whitespace::Set::whiteSpace, c)) {
            return false;
        }
    }
    return true;
}

// The refusal's own sentence: the marker's characters dropped, then leading colons, stops,
// dashes and blanks.
std::string refusalText(std::string_view trimmed) {
    const std::vector<std::string_view> characters = Graphemes::characters(trimmed);
    // The marker is skipped by character count, because the reply may spell it in another letter
    // case. "NO_ANSWER: No budget given." skips 9 characters, then the colon and the blank, and
    // leaves "No budget given."
    std::size_t index = std::min(characters.size(), LibraryAskPrompt::noAnswerMarker.size());
    while (index < characters.size() && isRefusalFiller(characters[index])) {
        ++index;
    }
    // The character views point into `trimmed`, so the pointer difference is the byte offset of
    // the first character to keep.
    const std::size_t offset = index < characters.size()
                                   ? static_cast<std::size_t>(characters[index].data() - trimmed.data())
                                   : trimmed.size();
    const std::string_view rest = Whitespace::trimmed(trimmed.substr(offset));
    return rest.empty() ? std::string(kNothingFound) : std::string(rest);
}

// One confirmed source settles the rating at once. Otherwise a single cited source that is no
// statement is enough for recordedOnly: an unverified decision plus a transcript passage gives
// that, the decision alone gives unverifiedOnly. Each number must lie between 1 and the source
// count, which parse checks before it stores one.
LibraryAskAnswer::Support rating(const std::vector<std::int64_t>& cited, std::span<const AskEvidence> sources) {
    using Support = LibraryAskAnswer::Support;
    if (cited.empty()) {
        return Support::noCitations;
    }
    bool allStatements = true;
    for (const std::int64_t number : cited) {
        const AskEvidence& source = sources[static_cast<std::size_t>(number - 1)];
        if (source.isConfirmed()) {
            return Support::citesConfirmed;
        }
        allStatements = allStatements && source.isStatement();
    }
    return allStatements ? Support::unverifiedOnly : Support::recordedOnly;
}

}  // namespace

std::string LibraryAskAnswer::Segment::bracketed(std::int64_t number) { return fmt::format("[{}]", number); }

std::vector<std::int64_t> LibraryAskAnswer::numbers(std::string_view list) {
    // With every separator turned into a comma, one split is enough: "1 and 3; 5-7" becomes "1 ,
    // 3, 5-7" and yields 1, 3, 5, 6, 7.
    const std::string commas = replaced(replaced(list, "and", ",", true), ";", ",", false);
    static constexpr std::string_view kComma[] = {","};
    static constexpr std::string_view kDashes[] = {"-", "\u2013"};
    std::vector<std::int64_t> result;
    for (const std::string_view piece : pieces(commas, kComma)) {
        std::vector<std::int64_t> integers;
        for (const std::string_view part : pieces(piece, kDashes)) {
            const std::string_view bare = Whitespace::trimmed(part, Whitespace::Set::horizontal);
            if (std::optional<std::int64_t> value = bare.empty() ? std::nullopt : integer(bare)) {
                integers.push_back(*value);
            }
        }
        if (integers.size() == 1) {
            result.push_back(integers.front());
        } else if (integers.size() == 2 && integers[1] >= integers[0] && integers[1] - integers[0] <= kMaxRangeSpan) {
            for (std::int64_t number = integers[0]; number <= integers[1]; ++number) {
                result.push_back(number);
            }
        }
    }
    return result;
}

LibraryAskAnswer LibraryAskAnswer::parse(std::string_view reply, std::span<const AskEvidence> sources) {
    const std::string_view trimmed = Whitespace::trimmed(reply);
    // Compared in upper case, so "no_answer" is a refusal too; the marker counts only at the very
    // start of the trimmed reply.
    const bool refusal = CaseMapping::uppercased(trimmed).starts_with(LibraryAskPrompt::noAnswerMarker);
    // Match ranges are offsets into this string, not into `reply`, so every cut below must use it.
    const std::string text = refusal ? refusalText(trimmed) : std::string(trimmed);

    LibraryAskAnswer answer;
    std::size_t end = 0;
    for (const Regex::Match& match : citationPattern().allMatches(text)) {
        const TextRange whole = match.range();
        // Adjacent brackets such as "[1][2]" leave no gap, and then no empty plain segment is
        // added.
        if (whole.begin > end) {
            answer.segments.push_back(Segment::plain(text.substr(end, whole.begin - end)));
        }
        end = whole.end;
        const std::string_view bracket = whole.of(text);
        for (const std::int64_t number : numbers(match.group(1)->of(text))) {
            // With three sources, "[1, 9]" gives a citation of 1 and an invalid segment "[9]",
            // while invalidCitations receives the whole "[1, 9]".
            if (number >= 1 && number <= static_cast<std::int64_t>(sources.size())) {
                answer.segments.push_back(Segment::citation(number));
                // A repeated citation gets a segment each time but enters the cited list once.
                if (std::ranges::find(answer.cited, number) == answer.cited.end()) {
                    answer.cited.push_back(number);
                }
            } else {
                answer.segments.push_back(Segment::invalidCitation(number));
                answer.invalidCitations.emplace_back(bracket);
            }
        }
    }
    if (end < text.size()) {
        answer.segments.push_back(Segment::plain(text.substr(end)));
    }

    // A refusal supports nothing, so numbers cited in its sentence are cleared; their segments
    // stay, and text() still shows them.
    if (refusal || text.empty()) {
        answer.cited.clear();
        answer.support = Support::unanswerable;
    } else {
        answer.support = rating(answer.cited, sources);
    }
    return answer;
}

// An invalid citation already carries its bracket as text, so only valid ones need formatting.
// Lists come back split: "[1, 3]" reads "[1][3]".
std::string LibraryAskAnswer::text() const {
    std::string joined;
    for (const Segment& segment : segments) {
        joined += segment.kind == Segment::Kind::citation ? Segment::bracketed(segment.number) : segment.text;
    }
    return joined;
}

}  // namespace nolt
