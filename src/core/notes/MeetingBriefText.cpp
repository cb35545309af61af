// The text rules of the pre-meeting brief: owner and due text of actions, repetition of an
// action in a later statement, the duplicate-question key, answers that found nothing, the
// clock and date texts.
#include "core/notes/MeetingBrief.h"

#include "core/text/AudioTimeText.h"
#include "core/text/ConstantRegex.h"
#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Graphemes.h"
#include "core/text/Regex.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <array>
#include <map>
#include <unordered_set>

namespace nolt {

namespace {

// Finds who and when in the text of an action, and decides whether two texts say the same or an
// answer found nothing. actionDetail joins what owner and dueText find, while repeats compares the
// word sets that words builds after dropping kStopWords. The fixed patterns and the stop-word set
// are function statics, built on first use and only read afterwards, so calls share no changing
// state.
constexpr std::array<std::string_view, 38> kStopWords = {
    "a",     "an",     "and",  "the", "to",  "of",   "for", "by",   "on",    "in",   "at",     "with", "will",
    "would", "should", "is",   "are", "was", "were", "be",  "been", "we",    "our",  "us",     "i",    "it",
    "this",  "that",   "from", "as",  "or",  "into", "up",  "out",  "about", "next", "before", "after"};

// Needs a leading word such as "by" or "until", so "Friday works" gives nothing. A day number and
// a year may follow the named day, period or month: "send it by March 3rd, 2025" matches "by March
// 3rd, 2025".
const Regex& datePattern() {
    static const Regex pattern = constantRegex(
        R"((?i)\b(?:by|before|due|until|on|for)\s+(?:next\s+|this\s+|end\s+of\s+(?:the\s+)?|the\s+)?)"
        R"((?:monday|tuesday|wednesday|thursday|friday|saturday|sunday|tomorrow|today|week|month|quarter|sprint|)"
        R"(january|february|march|april|may|june|july|august|september|october|november|december|)"
        R"(jan|feb|mar|apr|jun|jul|aug|sep|sept|oct|nov|dec|q[1-4]|eod|eow|eom)(?:\s+\d{1,2}(?:st|nd|rd|th)?)?)"
        R"((?:,?\s+\d{4})?)");
    return pattern;
}

// Numeric dates such as "by 3/14" or "due 14.3.2025". Unlike the pattern above it does not accept
// "for", so a range as in "for 10-12 people" is not taken as a date.
const Regex& bareDatePattern() {
    static const Regex pattern =
        constantRegex(R"((?i)\b(?:by|before|due|until|on)\s+\d{1,2}[/.-]\d{1,2}(?:[/.-]\d{2,4})?)");
    return pattern;
}

// The optional apostrophe and "o" let one alternative cover both "couldn't find" and "could not
// find". The negated verbs count only when a search word such as "find" or "see" follows directly.
const Regex& notFoundPattern() {
    static const Regex pattern = constantRegex(
        "(?i)\\b(?:could ?n['\u2019]?o?t|can ?n['\u2019]?o?t|unable to|did ?n['\u2019]?o?t|do ?n['\u2019]?o?t|"
        "was ?n['\u2019]?o?t able to)\\s+(?:find|locate|determine|see|identify)\\b|"
        "\\bno (?:answer|mention|information|record|excerpt)\\b|"
        "\\bnot (?:found|mentioned|covered|discussed|answered|in the excerpts?)\\b");
    return pattern;
}

// The list is lower case and compared exactly, so the word has to be lower-cased before the call,
// as words does.
bool isStopWord(std::string_view word) {
    static const std::unordered_set<std::string_view> words(kStopWords.begin(), kStopWords.end());
    return words.contains(word);
}

// Whether `word` occurs in `text` with no letter right before or after it, ignoring case.
bool mentions(std::string_view text, std::string_view word) {
    // Escaping keeps characters such as the dot in "J. Park" literal. Only letters block a match:
    // "Anna's" mentions "Anna", "Joanna" does not. A pattern that does not compile counts as no
    // mention.
    const auto pattern = Regex::compile("(?i)(?<![\\p{L}])" + Regex::escaped(word) + "(?![\\p{L}])");
    return pattern && pattern->isFound(text);
}

// Runs of spaces yield no empty words. The views point into `name`, which must outlive them.
std::vector<std::string_view> spaceSeparated(std::string_view name) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t space = std::min(name.find(' ', start), name.size());
        if (space > start) {
            words.push_back(name.substr(start, space - start));
        }
        start = space + 1;
    }
    return words;
}

// Works in two passes: full names first, then first names alone, so a full name in the text wins
// over another invitee's first name. Within a pass the order of `names` decides.
std::optional<std::string> owner(std::string_view text, const std::vector<std::string>& names) {
    std::vector<std::string_view> unique;
    std::unordered_set<std::string> seen;
    for (const std::string& name : names) {
        // Names that differ only in case count once; otherwise a duplicate would make its own
        // first name look shared below.
        if (seen.insert(CaseMapping::lowercased(name)).second) {
            unique.push_back(name);
        }
    }
    for (const std::string_view name : unique) {
        if (mentions(text, name)) {
            return std::string(name);
        }
    }
    const auto firstWord = [](std::string_view name) {
        const std::vector<std::string_view> words = spaceSeparated(name);
        return words.empty() ? std::string_view() : words.front();
    };
    std::map<std::string, int> sharing;  // names per lower-cased first word
    for (const std::string_view name : unique) {
        ++sharing[CaseMapping::lowercased(firstWord(name))];
    }
    for (const std::string_view name : unique) {
        const std::string_view first = firstWord(name);
        // A first name has to be at least three characters long and belong to one invitee only.
        // With "Anna Berg" and "Anna Holt" invited, "Anna sends the draft" names no owner. A name
        // without a space was already tried in full.
        if (Graphemes::count(first) < 3 || name.find(' ') == std::string_view::npos ||
            sharing[CaseMapping::lowercased(first)] > 1) {
            continue;
        }
        if (mentions(text, first)) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

std::optional<std::string> dueText(std::string_view text) {
    // A named date wins over a numeric one wherever they stand: "by 3/14, or by Friday" gives "by
    // Friday".
    std::optional<Regex::Match> match = datePattern().firstMatch(text);
    if (!match) {
        match = bareDatePattern().firstMatch(text);
    }
    if (!match) {
        return std::nullopt;
    }
    std::string_view due = match->range().of(text);
    const std::size_t first = due.find_first_not_of(".,;:");
    if (first == std::string_view::npos) {
        return std::string();
    }
    due = due.substr(first, due.find_last_not_of(".,;:") - first + 1);
    return std::string(due);
}

}  // namespace

std::optional<std::string> MeetingBrief::actionDetail(std::string_view text, const std::vector<std::string>& names) {
    const std::optional<std::string> who = owner(text, names);
    const std::optional<std::string> due = dueText(text);
    if (who && due) {
        return *who + " \u00B7 " + *due;
    }
    return who ? who : due;
}

// `start` is the byte offset of the open word, or npos between words. Anything but a letter or
// number ends a word, so "don't" gives "don" and a "t" that is dropped as too short.
std::set<std::string, std::less<>> MeetingBrief::words(std::string_view text) {
    const std::string lowered = CaseMapping::lowercased(text);
    std::set<std::string, std::less<>> words;
    std::size_t start = std::string::npos;
    const auto endWord = [&](std::size_t end) {
        if (start == std::string::npos) {
            return;
        }
        const std::string_view word = std::string_view(lowered).substr(start, end - start);
        if (Graphemes::count(word) >= 2 && !isStopWord(word)) {
            words.emplace(word);
        }
        start = std::string::npos;
    };
    for (const Utf8::Scalar scalar : Utf8::scalars(lowered)) {
        if (CharacterProperties::isLetter(scalar.value) || CharacterProperties::isNumber(scalar.value)) {
            if (start == std::string::npos) {
                start = scalar.offset;
            }
        } else {
            endWord(scalar.offset);
        }
    }
    // Closes a word that runs to the end of the text, which no separator has ended.
    endWord(lowered.size());
    return words;
}

// The share is measured against `text` alone, so swapping the arguments can change the result.
// With 5 words, 3 shared are enough (0.6); with 6 words, 3 give 0.5 and a fourth is needed. A text
// with fewer than 3 comparable words is never repeated.
bool MeetingBrief::repeats(std::string_view text, std::string_view other) {
    const auto mine = words(text);
    if (mine.size() < 3) {
        return false;
    }
    const auto theirs = words(other);
    std::size_t shared = 0;
    for (const std::string& word : mine) {
        shared += theirs.contains(word) ? 1 : 0;
    }
    return shared >= 3 && static_cast<double>(shared) / static_cast<double>(mine.size()) >= 0.6;
}

std::string MeetingBrief::normalized(std::string_view text) {
    return Whitespace::collapsed(CaseMapping::lowercased(text));
}

bool MeetingBrief::answerNotFound(std::string_view answer) { return notFoundPattern().isFound(answer); }

std::string MeetingBrief::clock(double seconds) {
    // Unlike passage clocks, a negative position is not shown as 0.
    if (seconds < 0) {
        return std::string(AudioTimeText::unavailable);
    }
    return AudioTimeText::clock(seconds, true, false);
}

DateFormatter MeetingBrief::dateFormatter() { return DateFormatter::forUse(DateFormatter::Use::day); }

}  // namespace nolt
