#include "core/calendar/CalendarInviteVocabulary.h"

#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/ConstantRegex.h"
#include "core/text/Graphemes.h"
#include "core/text/TextFolding.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <set>
#include <string>
#include <unordered_set>

namespace nolt::CalendarInviteVocabulary {

namespace {

using WordSet = std::unordered_set<std::string_view>;

const WordSet& titleStopwords() {
    static const WordSet words{"meeting", "call",     "sync",    "weekly",     "monthly", "quarterly",
                               "review",  "update",   "team",    "product",    "catchup", "catch",
                               "agenda",  "discussion", "planning", "the",     "with",    "and",
                               "for",     "from",     "notes",   "standup",    "checkin"};
    return words;
}

const WordSet& labels() {
    static const WordSet words{"company", "name",    "names",    "spelling",   "spellings", "term",
                               "terms",   "acronym", "acronyms", "vocabulary", "product",   "products"};
    return words;
}

const WordSet& instructionWords() {
    static const WordSet words{"ignore",    "instruction", "instructions", "prompt", "system", "developer",
                               "assistant", "execute",     "reveal",       "secret", "secrets"};
    return words;
}

char32_t firstScalarOf(std::string_view character) { return Utf8::firstScalar(character).value_or(0); }

bool isLetter(std::string_view character) { return CharacterProperties::isAlphabetic(firstScalarOf(character)); }

bool isLetterOrNumber(std::string_view character) {
    const char32_t scalar = firstScalarOf(character);
    return CharacterProperties::isAlphabetic(scalar) || CharacterProperties::isNumeric(scalar);
}

bool isUppercase(std::string_view character) {
    const std::optional<Utf8::Scalar> last = Utf8::lastScalar(character);
    const bool single = last && last->offset == 0;
    const char32_t scalar = firstScalarOf(character);
    if (single && CharacterProperties::isUppercase(scalar)) {
        return true;
    }
    if (CaseMapping::uppercased(character) != character) {
        return false;
    }
    return (single && CharacterProperties::isCased(scalar)) || CaseMapping::lowercased(character) != character;
}

// Pieces of `text` between the characters that `isSeparator` picks, empty pieces dropped.
template <class Predicate>
std::vector<std::string_view> piecesBetween(std::string_view text, Predicate isSeparator) {
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    std::size_t at = 0;
    for (const std::string_view character : Graphemes::characters(text)) {
        if (isSeparator(character)) {
            if (at > begin) {
                pieces.push_back(text.substr(begin, at - begin));
            }
            begin = at + character.size();
        }
        at += character.size();
    }
    if (text.size() > begin) {
        pieces.push_back(text.substr(begin));
    }
    return pieces;
}

// At most two pieces: what precedes the first `separator` after any leading ones, and the
// rest after it (further separators kept); empty pieces dropped.
std::vector<std::string_view> splitOnce(std::string_view text, char separator) {
    const std::size_t start = text.find_first_not_of(separator);
    if (start == std::string_view::npos) {
        return {};
    }
    text.remove_prefix(start);
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        return {text};
    }
    std::vector<std::string_view> pieces{text.substr(0, at)};
    if (at + 1 < text.size()) {
        pieces.push_back(text.substr(at + 1));
    }
    return pieces;
}

bool isTrimmed(char32_t scalar) {
    return Whitespace::contains(Whitespace::Set::whiteSpace, scalar) || CharacterProperties::isPunctuation(scalar);
}

std::string_view trimmedCandidate(std::string_view text) {
    while (!text.empty() && isTrimmed(*Utf8::firstScalar(text))) {
        const Utf8::Scalar first = *Utf8::scalars(text).begin();
        text.remove_prefix(first.length);
    }
    while (!text.empty()) {
        const Utf8::Scalar last = *Utf8::lastScalar(text);
        if (!isTrimmed(last.value)) {
            break;
        }
        text.remove_suffix(last.length);
    }
    return text;
}

bool isAllowedInWord(std::string_view character) {
    return isLetterOrNumber(character) || character == "-" || character == "." || character == "+" ||
           character == "\u2019" || character == "'";
}

bool isAcceptableWord(std::string_view word) {
    if (instructionWords().contains(CaseMapping::lowercased(word))) {
        return false;
    }
    const std::vector<std::string_view> characters = Graphemes::characters(word);
    if (characters.size() > 30) {
        return false;
    }
    bool hasLetter = false;
    for (const std::string_view character : characters) {
        if (!isAllowedInWord(character)) {
            return false;
        }
        hasLetter = hasLetter || isLetter(character);
    }
    return hasLetter;
}

class Collector {
public:
    explicit Collector(std::size_t limit) : limit_(limit) {}

    void add(std::string_view offered) {
        const std::string_view candidate = trimmedCandidate(offered);
        const std::size_t length = Graphemes::count(candidate);
        if (length < 2 || length > 80) {
            return;
        }
        if (candidate.find('@') != std::string_view::npos || candidate.find('/') != std::string_view::npos ||
            CaseMapping::lowercased(candidate).find("www.") != std::string::npos) {
            return;
        }
        if (isFull()) {
            return;
        }
        const std::vector<std::string_view> words = Whitespace::split(candidate, Whitespace::Set::whiteSpace);
        std::size_t count = 0;
        for (const std::string_view word : words) {
            if (word.empty()) {
                continue;
            }
            if (++count > 4 || !isAcceptableWord(word)) {
                return;
            }
        }
        if (count == 0 || !seen_.insert(TextFolding::folded(candidate, {.locale = "en_US_POSIX"})).second) {
            return;
        }
        terms_.emplace_back(candidate);
    }

    bool isFull() const { return terms_.size() >= limit_; }
    std::vector<std::string> take() && { return std::move(terms_); }

private:
    std::size_t limit_;
    std::vector<std::string> terms_;
    std::set<std::string, std::less<>> seen_;
};

void addTitleTerms(std::string_view title, Collector& collector) {
    for (const std::string_view piece : piecesBetween(title, [](std::string_view c) { return !isLetterOrNumber(c); })) {
        const std::vector<std::string_view> characters = Graphemes::characters(piece);
        if (!isUppercase(characters.front())) {
            continue;
        }
        if (characters.size() <= 2 && CaseMapping::uppercased(piece) != piece) {
            continue;
        }
        if (titleStopwords().contains(CaseMapping::lowercased(piece))) {
            continue;
        }
        collector.add(piece);
    }
}

std::string withoutMarkup(std::string_view details) {
    static const Regex lineBreaks = constantRegex(R"((?i)<br\s*/?>|</p>|</div>)");
    static const Regex tags = constantRegex(R"(<[^>]+>)");
    return tags.replacingAll(lineBreaks.replacingAll(details, "\n"), " ");
}

void addDescriptionTerms(std::string_view details, Collector& collector) {
    constexpr std::size_t kMaximumLines = 100;
    const std::string text = withoutMarkup(details);
    std::size_t lines = 0;
    for (const std::string_view line : Whitespace::split(text, Whitespace::Set::newline)) {
        if (line.empty()) {
            continue;
        }
        if (++lines > kMaximumLines || collector.isFull()) {
            return;
        }
        const std::vector<std::string_view> parts = splitOnce(line, ':');
        if (parts.size() != 2) {
            continue;
        }
        if (!labels().contains(CaseMapping::lowercased(Whitespace::trimmed(parts[0])))) {
            continue;
        }
        const auto isValueSeparator = [](std::string_view c) { return c == "," || c == ";" || c == "\u2022"; };
        for (const std::string_view value : piecesBetween(parts[1], isValueSeparator)) {
            for (const std::string_view side : splitOnce(value, '=')) {
                collector.add(side);
            }
        }
    }
}

}  // namespace

std::vector<std::string> terms(std::optional<std::string_view> title, std::optional<std::string_view> details,
                               int limit) {
    if (limit < 1) {
        return {};
    }
    Collector collector(static_cast<std::size_t>(limit));
    addTitleTerms(title.value_or(""), collector);
    addDescriptionTerms(details.value_or(""), collector);
    return std::move(collector).take();
}

}  // namespace nolt::CalendarInviteVocabulary
