/*
 * Splits a text into words and joins neighbouring capitalised ones into names. words() scans the
 * text once and notes with each word what came before it; tagged() then decides from those flags,
 * capitalized() and the word lists. A Word is a view into the caller's text, so a run of words can
 * be turned back into offsets and cut out with its inner spaces. Nothing is kept between calls.
 */
#include "app/speakers/CapitalizedNameTagger.h"

#include <array>
#include <optional>

#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Utf8.h"

namespace nolt {

namespace {

// Words that begin sentences far more often than they name anyone.
constexpr std::array<std::string_view, 96> sentenceStarters = {
    "the",   "a",     "an",    "we",     "you",   "he",     "she",   "it",   "they",  "this",   "that",  "these",
    "those", "there", "here",  "so",     "and",   "but",    "or",    "if",   "when",  "what",   "why",   "how",
    "who",   "where", "let's", "let",    "my",    "our",    "your",  "his",  "her",   "their",  "yes",   "no",
    "ok",    "okay",  "well",  "hi",     "hello", "thanks", "sure",  "also", "then",  "now",    "maybe", "please",
    "just",  "great", "good",  "right",  "ask",   "tell",   "thank", "see",  "send",  "call",   "check", "could",
    "can",   "will",  "would", "should", "did",   "do",     "does",  "is",   "are",   "was",    "were",  "have",
    "has",   "had",   "not",   "all",    "any",   "some",   "one",   "two",  "after", "before", "for",   "with",
    "about", "on",    "by",    "as",     "like",  "i",      "make",  "get",  "take",  "give",   "keep",  "talk"};
// Capitalised words that never name anyone, wherever they stand.
constexpr std::array<std::string_view, 6> contractions = {"i'm", "i've", "i'll", "i'd", "i\u2019m", "i\u2019ll"};
constexpr std::array<std::string_view, 6> placeCues = {"in", "at", "from", "to", "near", "visiting"};

// Only the word from the text is lowercased, so a list entry written with a capital would never
// match.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& words, std::string_view word) {
    const std::string lower = CaseMapping::lowercased(word);
    for (std::string_view each : words) {
        if (each == lower) return true;
    }
    return false;
}

// Apostrophes and hyphens belong to words, so "Jean-Luc" stays whole. A dash standing alone is
// then a word too, and not a capitalised one, so "Anna - Bell" gives two names.
bool isWordScalar(char32_t scalar) {
    return CharacterProperties::isLetter(scalar) || CharacterProperties::isMark(scalar) || scalar == U'\'' ||
           scalar == U'\u2019' || scalar == U'-';
}

struct Word {
    std::string_view text;
    bool sentenceStart = false;
    // Only spaces stand between it and the word before.
    bool joined = false;
};

std::vector<Word> words(std::string_view text) {
    std::vector<Word> found;
    std::optional<std::size_t> start;
    bool sentenceStart = true;
    bool joined = false;
    for (const Utf8::Scalar scalar : Utf8::scalars(text)) {
        if (isWordScalar(scalar.value)) {
            if (!start) start = scalar.offset;
            continue;
        }
        // The finished word takes the flags gathered before it, and only then does the separator
        // that ended it change them for the next. In "Anna. Bell" the full stop first stores Anna,
        // then marks Bell as a sentence start that is not joined.
        if (start) {
            found.push_back({text.substr(*start, scalar.offset - *start), sentenceStart, joined});
            start.reset();
            sentenceStart = false;
            joined = true;
        }
        if (scalar.value == U'.' || scalar.value == U'!' || scalar.value == U'?' || scalar.value == U'\n') {
            sentenceStart = true;
        }
        if (scalar.value != U' ' && scalar.value != U'\t') joined = false;
    }
    // A text that ends inside a word has no separator to store it, so the last word is added here.
    if (start) found.push_back({text.substr(*start), sentenceStart, joined});
    return found;
}

bool capitalized(std::string_view word) {
    const std::optional<char32_t> first = Utf8::firstScalar(word);
    if (!first || !CharacterProperties::isUppercase(*first)) return false;
    std::size_t letters = 0;
    for (const Utf8::Scalar scalar : Utf8::scalars(word))
        letters += CharacterProperties::isLetter(scalar.value) ? 1 : 0;
    return letters >= 2 && !listed(contractions, word);
}

}  // namespace

std::vector<TaggedName> CapitalizedNameTagger::tagged(std::string_view text) const {
    const std::vector<Word> all = words(text);
    std::vector<TaggedName> names;
    std::size_t index = 0;
    while (index < all.size()) {
        const Word& first = all[index];
        // The starter list counts only at a sentence start. In "Ask Will" the first word is
        // skipped, but "Will" is kept although "will" is listed. Skipping moves on by one word, so
        // a name right after a starter is still found.
        if (!capitalized(first.text) || (first.sentenceStart && listed(sentenceStarters, first.text))) {
            ++index;
            continue;
        }
        std::size_t end = index + 1;
        while (end < all.size() && all[end].joined && !all[end].sentenceStart && capitalized(all[end].text)) ++end;
        // The cue must be joined to the run: "in New York" is a place, while a comma after "in"
        // would leave a person. The test of index comes first because the first word has none
        // before it.
        const bool place = index > 0 && all[index].joined && listed(placeCues, all[index - 1].text);
        const std::size_t from = static_cast<std::size_t>(first.text.data() - text.data());
        const std::size_t to =
            static_cast<std::size_t>(all[end - 1].text.data() - text.data()) + all[end - 1].text.size();
        names.push_back(
            {std::string(text.substr(from, to - from)), place ? TaggedName::Kind::place : TaggedName::Kind::person});
        // Continues after the whole run, so no word lands in two names.
        index = end;
    }
    return names;
}

}  // namespace nolt
