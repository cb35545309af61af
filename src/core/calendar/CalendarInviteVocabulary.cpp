#include "core/calendar/CalendarInviteVocabulary.h"

#include "core/base/ByteBlock.h"
#include "core/base/ShortEquality.h"
#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Graphemes.h"
#include "core/text/TextFolding.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace nolt::CalendarInviteVocabulary {

namespace {

// Lists this short are scanned quicker than hashed: most words differ in length.
using WordSet = std::span<const std::string_view>;

constexpr std::array<std::string_view, 23> kTitleStopwords{
    "meeting", "call",    "sync",    "weekly", "monthly", "quarterly",  "review",   "update",
    "team",    "product", "catchup", "catch",  "agenda",  "discussion", "planning", "the",
    "with",    "and",     "for",     "from",   "notes",   "standup",    "checkin"};

constexpr std::array<std::string_view, 12> kLabels{"company",   "name",       "names",   "spelling",
                                                   "spellings", "term",       "terms",   "acronym",
                                                   "acronyms",  "vocabulary", "product", "products"};

constexpr std::array<std::string_view, 11> kInstructionWords{"ignore", "instruction", "instructions", "prompt",
                                                             "system", "developer",   "assistant",    "execute",
                                                             "reveal", "secret",      "secrets"};

bool contains(WordSet words, std::string_view word) {
    return std::ranges::any_of(words, [&](std::string_view listed) { return sameBytes(listed, word); });
}

char32_t firstScalarOf(std::string_view character) { return Utf8::firstScalar(character).value_or(0); }

bool isLetter(std::string_view character) { return CharacterProperties::isAlphabetic(firstScalarOf(character)); }

bool isLetterOrNumber(std::string_view character) {
    if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80) {
        const char c = character[0];
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    const char32_t scalar = firstScalarOf(character);
    return CharacterProperties::isAlphabetic(scalar) || CharacterProperties::isNumeric(scalar);
}

bool isUppercase(std::string_view character) {
    if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80) {
        return character[0] >= 'A' && character[0] <= 'Z';
    }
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

// Whether `words` holds `text` lower-cased. Short ASCII texts, the most common, are lowered on
// the stack rather than in a new string.
bool holdsLowered(WordSet words, std::string_view text) {
    std::array<char, 32> lowered;
    if (text.size() > lowered.size() || !Utf8::isASCII(text)) {
        return contains(words, CaseMapping::lowercased(text));
    }
    // Lowering ASCII keeps its length, and most texts have a length no word of the list has.
    if (std::ranges::none_of(words, [&](std::string_view word) { return word.size() == text.size(); })) {
        return false;
    }
    std::ranges::transform(text, lowered.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return contains(words, std::string_view(lowered.data(), text.size()));
}

// Calls `visit` with each user-perceived character of `text` and its offset. ASCII characters
// are single bytes, except CR LF; other texts go through the grapheme rules.
template <class Visit>
void forEachCharacter(std::string_view text, Visit visit) {
    if (Utf8::isASCII(text)) {
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t length = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
            visit(text.substr(at, length), at);
            at += length;
        }
        return;
    }
    std::size_t at = 0;
    for (const std::string_view character : Graphemes::characters(text)) {
        visit(character, at);
        at += character.size();
    }
}

// Calls `visit` with each piece of `text` between the characters that `isSeparator` picks,
// empty pieces skipped.
template <class Predicate, class Visit>
void forEachPieceBetween(std::string_view text, Predicate isSeparator, Visit visit) {
    std::size_t begin = 0;
    forEachCharacter(text, [&](std::string_view character, std::size_t at) {
        if (isSeparator(character)) {
            if (at > begin) {
                visit(text.substr(begin, at - begin));
            }
            begin = at + character.size();
        }
    });
    if (text.size() > begin) {
        visit(text.substr(begin));
    }
}

// Whether any of the sixteen bytes may separate pieces of `set`: one of its ASCII separators,
// or a byte of a longer scalar, which may be a Unicode one.
bool mayHoldSeparator(ByteBlock::Block block, Whitespace::Set set) {
    const ByteBlock::Marks lineBreak = (block >= 0x0A) & (block <= 0x0D);
    const ByteBlock::Marks blank = (block == 0x09) | (block == 0x20);
    const ByteBlock::Marks separator = set == Whitespace::Set::newline      ? lineBreak
                                       : set == Whitespace::Set::horizontal ? blank
                                                                            : lineBreak | blank;
    return ByteBlock::anyLane(separator | (block >= 0x80));
}

// Calls `visit` with each piece Whitespace::split(text, set) would list, empty ones included,
// until it returns false; false when it did. ASCII bytes are their own scalars, and are
// judged here without the call; blocks of sixteen with no separator are passed over whole.
template <class Visit>
bool forEachSplitPiece(std::string_view text, Whitespace::Set set, Visit visit) {
    std::size_t begin = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (at + ByteBlock::kBytes <= text.size() && !mayHoldSeparator(ByteBlock::load(text.data() + at), set)) {
            at += ByteBlock::kBytes;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        bool separates = false;
        if (byte < 0x80) {
            const bool isLineBreak = byte >= 0x0A && byte <= 0x0D;
            const bool isBlank = byte == 0x09 || byte == 0x20;
            separates = set == Whitespace::Set::newline      ? isLineBreak
                        : set == Whitespace::Set::horizontal ? isBlank
                                                             : isLineBreak || isBlank;
        } else {
            const Utf8::Scalar scalar = *Utf8::Scalars::Iterator(text, at);
            length = scalar.length;
            separates = Whitespace::contains(set, scalar.value);
        }
        if (separates) {
            if (!visit(text.substr(begin, at - begin))) {
                return false;
            }
            begin = at + length;
        }
        at += length;
    }
    return visit(text.substr(begin));
}

// At most two pieces: what precedes the first separator after any leading ones, and the rest
// after it (further separators kept); empty pieces dropped.
struct AtMostTwo {
    std::array<std::string_view, 2> pieces;
    std::size_t count = 0;

    std::span<const std::string_view> all() const { return std::span(pieces).first(count); }
};

AtMostTwo splitOnce(std::string_view text, char separator) {
    const std::size_t start = text.find_first_not_of(separator);
    if (start == std::string_view::npos) {
        return {};
    }
    text.remove_prefix(start);
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        return {.pieces = {text}, .count = 1};
    }
    return {.pieces = {text.substr(0, at), text.substr(at + 1)}, .count = at + 1 < text.size() ? 2u : 1u};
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

bool isASCIIAllowedInWord(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '+' || c == '\'';
}

bool isAcceptableWord(std::string_view word) {
    if (holdsLowered(kInstructionWords, word)) {
        return false;
    }
    if (Utf8::isASCII(word)) {
        // One character per byte, letters are a-z and A-Z.
        return word.size() <= 30 && std::ranges::all_of(word, isASCIIAllowedInWord) &&
               std::ranges::any_of(word, [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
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

bool startsWithCaseless(std::string_view text, std::size_t at, std::string_view lower) {
    if (text.size() - at < lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const char c = text[at + i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lower[i]) {
            return false;
        }
    }
    return true;
}

// Whether `text` with its ASCII letters lower-cased holds `lower`.
bool containsCaseless(std::string_view text, std::string_view lower) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (startsWithCaseless(text, at, lower)) {
            return true;
        }
    }
    return false;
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
        // No character but the ASCII letters lower-cases to "w" or ".".
        if (candidate.find('@') != std::string_view::npos || candidate.find('/') != std::string_view::npos ||
            containsCaseless(candidate, "www.")) {
            return;
        }
        if (isFull()) {
            return;
        }
        std::size_t count = 0;
        const bool wordsAcceptable = forEachSplitPiece(
            candidate, Whitespace::Set::whiteSpace,
            [&](std::string_view word) { return word.empty() || (++count <= 4 && isAcceptableWord(word)); });
        if (!wordsAcceptable || count == 0) {
            return;
        }
        // The fixed POSIX locale folds like no locale.
        std::string key = TextFolding::key(candidate);
        if (std::ranges::any_of(seen_, [&](const std::string& seen) { return sameBytes(seen, key); })) {
            return;
        }
        if (terms_.empty()) {
            // Room for the few terms an invitation mostly has, rather than growing at each.
            constexpr std::size_t kFirstRoom = 8;
            seen_.reserve(std::min(limit_, kFirstRoom));
            terms_.reserve(std::min(limit_, kFirstRoom));
        }
        seen_.push_back(std::move(key));
        terms_.emplace_back(candidate);
    }

    bool isFull() const { return terms_.size() >= limit_; }
    std::vector<std::string> take() && { return std::move(terms_); }

private:
    std::size_t limit_;
    std::vector<std::string> terms_;
    // The folded keys of the terms; at most `limit_`, so a list is quicker than a set.
    std::vector<std::string> seen_;
};

void addTitleTerms(std::string_view title, Collector& collector) {
    const auto isSeparator = [](std::string_view c) { return !isLetterOrNumber(c); };
    forEachPieceBetween(title, isSeparator, [&](std::string_view piece) {
        if (!isUppercase(Graphemes::prefix(piece, 1))) {
            return;
        }
        if (Graphemes::count(piece) <= 2 && CaseMapping::uppercased(piece) != piece) {
            return;
        }
        if (holdsLowered(kTitleStopwords, piece)) {
            return;
        }
        collector.add(piece);
    });
}

// The end of a line-break tag at `at` ("<br", white space, an optional "/", ">"; "</p>";
// "</div>"; letters in any case), or nothing.
std::optional<std::size_t> lineBreakTagEnd(std::string_view text, std::size_t at) {
    for (const std::string_view closing : {"</p>", "</div>"}) {
        if (startsWithCaseless(text, at, closing)) {
            return at + closing.size();
        }
    }
    if (!startsWithCaseless(text, at, "<br")) {
        return std::nullopt;
    }
    std::size_t end = at + 3;
    while (end < text.size()) {
        const Utf8::Scalar scalar = *Utf8::Scalars::Iterator(text, end);
        if (!Whitespace::contains(Whitespace::Set::whiteSpace, scalar.value)) {
            break;
        }
        end += scalar.length;
    }
    if (end < text.size() && text[end] == '/') {
        ++end;
    }
    if (end < text.size() && text[end] == '>') {
        return end + 1;
    }
    return std::nullopt;
}

// The description with the matches of the ICU patterns "(?i)<br\s*/?>|</p>|</div>" made line
// feeds, and then those of "<[^>]+>" made spaces (entities stay), in `buffer` unless there is
// no tag. Scanned here rather than by the regular-expression engine, whose set-up for each
// invitation costs more than the scan.
std::string_view withoutMarkup(std::string_view details, std::string& buffer) {
    if (details.find('<') == std::string_view::npos) {
        return details;
    }
    std::string& lines = buffer;
    lines.reserve(details.size());
    std::size_t copied = 0;
    for (std::size_t at = details.find('<'); at != std::string_view::npos; at = details.find('<', at + 1)) {
        if (const std::optional<std::size_t> end = lineBreakTagEnd(details, at)) {
            lines.append(details.substr(copied, at - copied)).push_back('\n');
            copied = *end;
            at = *end - 1;
        }
    }
    lines.append(details.substr(copied));

    // Each tag becomes one character, so the text shrinks in place: the kept part moves down
    // behind the searches, which read only what lies ahead of it.
    std::size_t kept = 0;
    const auto keep = [&](std::size_t from, std::size_t to) {
        std::char_traits<char>::move(lines.data() + kept, lines.data() + from, to - from);
        kept += to - from;
    };
    copied = 0;
    for (std::size_t at = lines.find('<'); at != std::string::npos; at = lines.find('<', at + 1)) {
        if (at + 1 == lines.size() || lines[at + 1] == '>') {
            continue;
        }
        const std::size_t close = lines.find('>', at + 2);
        if (close == std::string::npos) {
            // No tag closes after here, so no later "<" starts one either.
            break;
        }
        keep(copied, at);
        lines[kept++] = ' ';
        copied = close + 1;
        at = close;
    }
    keep(copied, lines.size());
    lines.resize(kept);
    return lines;
}

// Whether a labelled line may occur in `details`: a colon, and a label in any ASCII letter
// case (no other character lower-cases to a label's letters). Most descriptions have neither,
// and need no further reading.
bool mayHoldLabel(std::string_view details) {
    if (details.find(':') == std::string_view::npos) {
        return false;
    }
    // Each label starts with one of these.
    constexpr std::array<std::string_view, 7> kStems{"acronym",  "company", "name",      "product",
                                                     "spelling", "term",    "vocabulary"};
    const auto startsStem = [&](std::size_t at) {
        return std::ranges::any_of(kStems,
                                   [&](std::string_view stem) { return startsWithCaseless(details, at, stem); });
    };
    // Sixteen places at a time, marking those where a stem's first four letters start in any
    // case: an ASCII letter with bit 0x20 set is its lower case, and no other byte becomes one.
    constexpr std::size_t kLooked = 4;
    std::size_t at = 0;
    for (; at + ByteBlock::kBytes + kLooked - 1 <= details.size(); at += ByteBlock::kBytes) {
        std::array<ByteBlock::Block, kLooked> lowered;
        for (std::size_t i = 0; i < kLooked; ++i) {
            lowered[i] = ByteBlock::load(details.data() + at + i) | 0x20;
        }
        ByteBlock::Marks found{};
        for (const std::string_view stem : kStems) {
            ByteBlock::Marks all = lowered[0] == static_cast<std::uint8_t>(stem[0]);
            for (std::size_t i = 1; i < kLooked; ++i) {
                all &= lowered[i] == static_cast<std::uint8_t>(stem[i]);
            }
            found |= all;
        }
        if (!ByteBlock::anyLane(found)) {
            continue;
        }
        for (std::size_t lane = 0; lane < ByteBlock::kBytes; ++lane) {
            if (found[lane] && startsStem(at + lane)) {
                return true;
            }
        }
    }
    for (; at < details.size(); ++at) {
        if (startsStem(at)) {
            return true;
        }
    }
    return false;
}

void addDescriptionTerms(std::string_view details, Collector& collector) {
    constexpr std::size_t kMaximumLines = 100;
    if (!mayHoldLabel(details)) {
        return;
    }
    std::string buffer;
    const std::string_view text = withoutMarkup(details, buffer);
    std::size_t lines = 0;
    forEachSplitPiece(text, Whitespace::Set::newline, [&](std::string_view line) {
        if (line.empty()) {
            return true;
        }
        if (++lines > kMaximumLines || collector.isFull()) {
            return false;
        }
        const AtMostTwo parts = splitOnce(line, ':');
        if (parts.count != 2 || !holdsLowered(kLabels, Whitespace::trimmed(parts.pieces[0]))) {
            return true;
        }
        const auto isValueSeparator = [](std::string_view c) { return c == "," || c == ";" || c == "\u2022"; };
        forEachPieceBetween(parts.pieces[1], isValueSeparator, [&](std::string_view value) {
            const AtMostTwo sides = splitOnce(value, '=');
            for (const std::string_view side : sides.all()) {
                collector.add(side);
            }
        });
        return true;
    });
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
