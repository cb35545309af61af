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

using WordSet = std::unordered_set<std::string_view>;

// Three words: comparing is cheaper than hashing, and every word of every source passes here.
bool isArticle(std::string_view word) { return word == "the" || word == "a" || word == "an"; }

const WordSet& contentStopWords() {
    static const WordSet words{"i",   "we",  "you", "he",  "she", "they", "it",   "is",   "are",
                               "was", "were", "will", "ll", "to",  "for",  "by",   "of",   "and",
                               "or",  "on",  "in",  "with", "from", "that", "this", "said", "says"};
    return words;
}

const WordSet& decisionStopWords() {
    static const WordSet words{"do",     "did",      "does",    "use",      "used",      "choose",  "chose",
                               "chosen", "select",   "selected", "decide",  "decided",   "decision", "decisions",
                               "agree",  "agreed",   "approve", "approved", "confirm",   "confirmed"};
    return words;
}

const WordSet& dateWords() {
    static const WordSet words{"monday",  "tuesday",  "wednesday", "thursday", "friday",   "saturday", "sunday",
                               "january", "february", "march",     "april",    "may",      "june",     "july",
                               "august",  "september", "october",  "november", "december"};
    return words;
}

// The same words for an ASCII text in one pass: its letters and digits are the only letters,
// marks and numbers it can hold, and lower-casing it maps A-Z alone.
std::vector<std::string> asciiCanonicalWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    const auto end = [&] {
        if (!word.empty() && !isArticle(word)) words.push_back(word);
        word.clear();
    };
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z') {
            word += static_cast<char>(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            word += c;
        } else {
            end();
        }
    }
    end();
    return words;
}

}  // namespace

std::vector<std::string_view> lines(std::string_view text) { return Whitespace::split(text, Whitespace::Set::newline); }

std::string joined(const std::vector<std::string_view>& lines) {
    std::string text;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) text += '\n';
        text += lines[index];
    }
    return text;
}

std::vector<std::string> canonicalWords(std::string_view text) {
    if (Utf8::isASCII(text)) return asciiCanonicalWords(text);
    const std::string lower = CaseMapping::lowercased(text);
    std::vector<std::string> words;
    for (std::string_view run : CharacterProperties::alphanumericRuns(lower)) {
        if (!isArticle(run)) words.emplace_back(run);
    }
    return words;
}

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
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

std::vector<std::string> decisionWords(std::string_view text) {
    std::vector<std::string> words = contentWords(text);
    std::erase_if(words, [](const std::string& word) { return decisionStopWords().contains(word); });
    return distinct(std::move(words));
}

bool containsPhrase(std::string_view canonicalText, const std::vector<std::string_view>& phrases) {
    // At every word start, without copying: a phrase matches when it ends there at a word end.
    for (std::size_t start = 0; start < canonicalText.size();) {
        const std::string_view rest = canonicalText.substr(start);
        for (std::string_view phrase : phrases) {
            if (!phrase.empty() && rest.front() == phrase.front() && rest.starts_with(phrase) &&
                (rest.size() == phrase.size() || rest[phrase.size()] == ' ')) {
                return true;
            }
        }
        const std::size_t space = rest.find(' ');
        if (space == std::string_view::npos) break;
        start += space + 1;
    }
    return false;
}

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
    return std::ranges::any_of(Utf8::scalars(word),
                               [](const Utf8::Scalar& scalar) { return CharacterProperties::isDecimalDigit(scalar.value); });
}

bool isWholeNumber(std::string_view word) {
    return !word.empty() && std::ranges::all_of(word, [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> sentences(std::string_view text) {
    std::vector<std::string> found;
    for (std::string_view line : lines(text)) {
        for (const TextRange& range : Sentences::ranges(line)) {
            const std::string_view sentence = Whitespace::trimmed(range.of(line));
            if (!sentence.empty()) found.emplace_back(sentence);
        }
    }
    return found;
}

std::vector<std::string> questions(std::string_view text) {
    std::vector<std::string> found;
    for (std::string_view line : lines(text)) {
        std::size_t start = 0;
        for (std::size_t index = 0; index < line.size(); ++index) {
            const char c = line[index];
            if (c == '.' || c == '!') start = index + 1;
            if (c == '?') {
                found.emplace_back(line.substr(start, index + 1 - start));
                start = index + 1;
            }
        }
    }
    return found;
}

}  // namespace nolt::NoteGroundingText
