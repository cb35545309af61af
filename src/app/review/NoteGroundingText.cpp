/*
 * Reduces note and source text to comparable words and tests them against fixed word lists and
 * phrases. canonicalWords is the base: canonical joins its result, contentWords filters it, and
 * decisionWords filters that again and sorts it through distinct. containsPhrase expects text in
 * the form canonical returns and asks a PhraseSet which phrases can start at each word. The
 * functions that cut out lines, sentences and questions return views, so the text handed in has to
 * outlive their results.
 */
#include "app/review/NoteGroundingText.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Sentences.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

namespace nolt::NoteGroundingText {

namespace {

// A fixed set of words. A word longer than every member is none, which spares most words of a
// sentence the hashing.
class WordSet {
public:
    // The list must hold at least one word, as the maximum of an empty range is undefined. The set
    // stores views, so the characters have to outlive it, as the string literals below do.
    WordSet(std::initializer_list<std::string_view> words)
        : words_(words), longest_(std::ranges::max(words, {}, &std::string_view::size).size()) {}
    bool contains(std::string_view word) const { return word.size() <= longest_ && words_.contains(word); }

private:
    std::unordered_set<std::string_view> words_;
    std::size_t longest_;
};

// Three words: comparing is cheaper than hashing, and every word of every source passes here.
bool isArticle(std::string_view word) { return word == "the" || word == "a" || word == "an"; }

// "ll" is what the cut at the apostrophe leaves of "we'll". The longest member has four letters,
// so a word of five or more is answered by its size alone.
const WordSet& contentStopWords() {
    static const WordSet words{"i",   "we",   "you",  "he",   "she",  "they", "it",   "is",   "are",
                               "was", "were", "will", "ll",   "to",   "for",  "by",   "of",   "and",
                               "or",  "on",   "in",   "with", "from", "that", "this", "said", "says"};
    return words;
}

const WordSet& decisionStopWords() {
    static const WordSet words{"do",     "did",    "does",     "use",      "used",    "choose",   "chose",
                               "chosen", "select", "selected", "decide",   "decided", "decision", "decisions",
                               "agree",  "agreed", "approve",  "approved", "confirm", "confirmed"};
    return words;
}

const WordSet& dateWords() {
    static const WordSet words{"monday",  "tuesday",   "wednesday", "thursday", "friday",  "saturday", "sunday",
                               "january", "february",  "march",     "april",    "may",     "june",     "july",
                               "august",  "september", "october",   "november", "december"};
    return words;
}

// The same words for an ASCII text: its letters and digits are the only letters, marks and
// numbers it can hold, and lower-casing it maps A-Z alone. The runs are counted first, so that
// the vector is made once and never moves its words, and each is copied once and lower-cased
// in place.
std::vector<std::string> asciiCanonicalWords(std::string_view text) {
    static constexpr std::array<bool, 128> alphanumerics = [] {
        std::array<bool, 128> table{};
        for (char c = 'a'; c <= 'z'; ++c) table[static_cast<std::size_t>(c)] = true;
        for (char c = 'A'; c <= 'Z'; ++c) table[static_cast<std::size_t>(c)] = true;
        for (char c = '0'; c <= '9'; ++c) table[static_cast<std::size_t>(c)] = true;
        return table;
    }();
    // The table has 128 entries, so this may be asked about ASCII bytes only; canonicalWords
    // checks that before it calls.
    const auto alphanumeric = [](char c) { return alphanumerics[static_cast<unsigned char>(c)]; };
    std::size_t runs = 0;
    bool inRun = false;
    for (const char c : text) {
        // Counts a run at its first character: "The Q3-plan" has three. Articles count too, so the
        // reserve is an upper bound.
        runs += alphanumeric(c) && !inRun;
        inRun = alphanumeric(c);
    }
    std::vector<std::string> words;
    words.reserve(runs);
    for (std::size_t start = 0; start < text.size();) {
        if (!alphanumeric(text[start])) {
            ++start;
            continue;
        }
        std::size_t end = start + 1;
        while (end < text.size() && alphanumeric(text[end])) ++end;
        std::string word(text.substr(start, end - start));
        for (char& c : word) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        // Tested after the lower-casing, so that "The" is dropped like "the".
        if (!isArticle(word)) words.push_back(std::move(word));
        start = end;
    }
    return words;
}

}  // namespace

std::vector<std::string_view> lines(std::string_view text) { return Whitespace::split(text, Whitespace::Set::newline); }

std::string joined(const std::vector<std::string_view>& lines) {
    std::string text;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // Goes by the index, as an empty first line would leave text empty and lose its line feed.
        if (index > 0) text += '\n';
        text += lines[index];
    }
    return text;
}

std::vector<std::string> canonicalWords(std::string_view text) {
    if (Utf8::isASCII(text)) return asciiCanonicalWords(text);
    const std::string lower = CaseMapping::lowercased(text);
    std::vector<std::string> words;
    // The runs are views into lower, which ends with this call, so the kept ones are copied out.
    for (std::string_view run : CharacterProperties::alphanumericRuns(lower)) {
        if (!isArticle(run)) words.emplace_back(run);
    }
    return words;
}

// "The Q3-plan, a draft" gives "q3 plan draft". No space stands at either end or twice in a row,
// which containsPhrase relies on to step from word to word.
std::string canonical(std::string_view text) {
    std::string joinedWords;
    for (const std::string& word : canonicalWords(text)) {
        if (!joinedWords.empty()) joinedWords += ' ';
        joinedWords += word;
    }
    return joinedWords;
}

std::vector<std::string> contentWords(std::string_view text) {
    std::vector<std::string> words = canonicalWords(text);
    std::erase_if(words, [](const std::string& word) { return contentStopWords().contains(word); });
    return words;
}

std::vector<std::string> distinct(std::vector<std::string> words) {
    // std::unique removes neighbouring equals only, so the sort has to come first.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// "We decided to use the blue logo" has the content words "decided", "use", "blue" and "logo", of
// which "blue" and "logo" stay here.
std::vector<std::string> decisionWords(std::string_view text) {
    std::vector<std::string> words = contentWords(text);
    std::erase_if(words, [](const std::string& word) { return decisionStopWords().contains(word); });
    return distinct(std::move(words));
}

// Sorts the phrases by first byte and notes where each byte's group begins. With "we agreed",
// "action" and "approved", entries 0 to 97 hold 0, 98 to 119 hold 2, and 120 to 256 hold 3. The
// phrases are kept as views, so their characters have to outlive the set.
PhraseSet::PhraseSet(std::initializer_list<std::string_view> phrases) {
    const auto first = [](std::string_view phrase) { return static_cast<unsigned char>(phrase.front()); };
    for (std::string_view phrase : phrases) {
        if (!phrase.empty()) phrases_.push_back(phrase);
    }
    std::ranges::sort(phrases_, {}, first);
    std::size_t index = 0;
    for (std::size_t byte = 0; byte < firstWith_.size(); ++byte) {
        while (index < phrases_.size() && first(phrases_[index]) < byte) ++index;
        firstWith_[byte] = static_cast<std::uint16_t>(index);
    }
}

// The 257th entry gives byte 255 a next one to end its group. The span points into this set and is
// empty when no phrase starts with the byte.
std::span<const std::string_view> PhraseSet::startingWith(char byte) const {
    const auto at = static_cast<unsigned char>(byte);
    return std::span(phrases_).subspan(firstWith_[at], firstWith_[at + 1] - firstWith_[at]);
}

bool containsPhrase(std::string_view canonicalText, const PhraseSet& phrases) {
    // At every word start, without copying: a phrase matches when it ends there at a word end.
    for (std::size_t start = 0; start < canonicalText.size();) {
        const std::string_view rest = canonicalText.substr(start);
        for (std::string_view phrase : phrases.startingWith(rest.front())) {
            // In "we agreed to ship", "we agreed" matches because a space follows it, while "we
            // agree" does not, because a "d" does. Phrases must be in canonical form themselves:
            // one containing "the" cannot match.
            if (rest.starts_with(phrase) && (rest.size() == phrase.size() || rest[phrase.size()] == ' ')) return true;
        }
        const std::size_t space = rest.find(' ');
        if (space == std::string_view::npos) break;
        start += space + 1;
    }
    return false;
}

// "12. Ship" gives "Ship", but "3.5 million" stays whole, as no space follows its dot. The trim
// comes first, so a line of just "- " is already "-" at the tests and is returned as that.
std::string_view stripBullet(std::string_view line) {
    const std::string_view trimmed = Whitespace::trimmed(line, Whitespace::Set::horizontal);
    if (trimmed.starts_with("- ") || trimmed.starts_with("* ")) return trimmed.substr(2);
    std::size_t digits = 0;
    while (digits < trimmed.size() && trimmed[digits] >= '0' && trimmed[digits] <= '9') ++digits;
    if (digits > 0) {
        const std::string_view rest = trimmed.substr(digits);
        if (rest.starts_with(". ") || rest.starts_with(") ")) return rest.substr(2);
    }
    return trimmed;
}

bool isDateWord(std::string_view word) { return dateWords().contains(word); }

bool hasDigit(std::string_view word) {
    return std::ranges::any_of(Utf8::scalars(word), [](const Utf8::Scalar& scalar) {
        return CharacterProperties::isDecimalDigit(scalar.value);
    });
}

bool isWholeNumber(std::string_view word) {
    // The empty word is excluded by hand, since all_of holds for an empty range.
    return !word.empty() && std::ranges::all_of(word, [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string_view> sentences(std::string_view text) {
    std::vector<std::string_view> found;
    for (std::string_view line : lines(text)) {
        for (const TextRange& range : Sentences::ranges(line)) {
            const std::string_view sentence = Whitespace::trimmed(range.of(line));
            if (!sentence.empty()) found.push_back(sentence);
        }
    }
    return found;
}

std::vector<std::string_view> questions(std::string_view text) {
    std::vector<std::string_view> found;
    for (std::string_view line : lines(text)) {
        std::size_t start = 0;
        for (std::size_t index = 0; index < line.size(); ++index) {
            const char c = line[index];
            if (c == '.' || c == '!') start = index + 1;
            if (c == '?') {
                // "Done. Ship it? Yes" gives " Ship it?": the space after the full stop is kept,
                // and the rest without a "?" is dropped.
                found.push_back(line.substr(start, index + 1 - start));
                start = index + 1;
            }
        }
    }
    return found;
}

}  // namespace nolt::NoteGroundingText
