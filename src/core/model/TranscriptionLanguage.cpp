/*
 * Turns typed, stored or system-supplied language text into one comparable tag and answers
 * questions about that tag. Everything that makes a value from text goes through the strict
 * parser; the callers differ in what they do when it gives nothing: one keeps the trimmed text,
 * the other falls back to automatic. Because unparsed text can be stored, the readers of the value
 * cannot assume a valid tag.
 */
#include "core/model/TranscriptionLanguage.h"

#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Graphemes.h"
#include "core/text/Locales.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <vector>

namespace nolt {

namespace {

// The pieces between "-" and "_", empty ones dropped.
std::vector<std::string_view> subtags(std::string_view text) {
    // The pieces are views into `text`, so the caller's characters must outlive them.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // The loop runs one step past the last character so that the end closes the final piece:
    // "de_ch" gives "de" at index 2 and "ch" at index 5. With "de--ch" the second dash finds index
    // equal to start and adds nothing.
    for (std::size_t index = 0; index <= text.size(); ++index) {
        if (index == text.size() || text[index] == '-' || text[index] == '_') {
            if (index > start) {
                pieces.push_back(text.substr(start, index - start));
            }
            start = index + 1;
        }
    }
    return pieces;
}

// Whether every user-perceived character of `piece` passes `test` on its first scalar, and
// there are exactly `count` of them.
template <class Test>
bool isMadeOf(std::string_view piece, std::size_t count, Test test) {
    // Counting user-perceived characters rather than bytes keeps a non-ASCII letter from counting
    // as several.
    const std::vector<std::string_view> characters = Graphemes::characters(piece);
    if (characters.size() != count) {
        return false;
    }
    for (std::string_view character : characters) {
        const std::optional<char32_t> scalar = Utf8::firstScalar(character);
        if (!scalar || !test(*scalar)) {
            return false;
        }
    }
    return true;
}

bool letters(std::string_view piece, std::size_t count) {
    return isMadeOf(piece, count, CharacterProperties::isLetter);
}

}  // namespace

TranscriptionLanguage TranscriptionLanguage::automatic() { return TranscriptionLanguage("auto"); }

std::optional<TranscriptionLanguage> TranscriptionLanguage::parsing(std::string_view text) {
    const std::string_view trimmed = Whitespace::trimmed(text);
    if (trimmed.empty() || CaseMapping::lowercased(trimmed) == "auto") {
        return automatic();
    }
    // Text made of separators alone, such as "-", is not empty after trimming but yields no
    // pieces, hence the check before front() is used.
    const std::vector<std::string_view> pieces = subtags(trimmed);
    if (pieces.empty() || pieces.size() > 3) {
        return std::nullopt;
    }
    std::string tag = CaseMapping::lowercased(pieces.front());
    if (!(letters(tag, 2) || letters(tag, 3)) || !Locales::isISOLanguage(tag)) {
        return std::nullopt;
    }
    for (std::size_t index = 1; index < pieces.size(); ++index) {
        const std::string_view piece = pieces[index];
        std::string subtag;
        // A script is accepted on its shape alone, with no table lookup, and just at index 1:
        // "zh-Hans-CN" parses, while "zh-CN-Hans" reaches the final branch and gives nothing.
        if (index == 1 && letters(piece, 4)) {
            subtag = CaseMapping::nameCased(piece);
        } else if (letters(piece, 2) && Locales::isISORegion(CaseMapping::uppercased(piece))) {
            subtag = CaseMapping::uppercased(piece);
        } else if (isMadeOf(piece, 3, CharacterProperties::isNumeric)) {
            subtag = std::string(piece);
        } else {
            return std::nullopt;
        }
        tag += '-';
        tag += subtag;
    }
    return TranscriptionLanguage(std::move(tag));
}

TranscriptionLanguage TranscriptionLanguage::code(std::string_view text) {
    if (std::optional<TranscriptionLanguage> parsed = parsing(text)) {
        return std::move(*parsed);
    }
    // Reached with non-empty text, since empty text parses as automatic. "Klingon" is stored as it
    // stands, so a tag this code does not know survives reading and writing.
    return TranscriptionLanguage(std::string(Whitespace::trimmed(text)));
}

TranscriptionLanguage TranscriptionLanguage::migrated(std::string_view fromFreeText) {
    return parsing(fromFreeText).value_or(automatic());
}

std::optional<std::string> TranscriptionLanguage::languageCode() const {
    if (isAuto()) {
        return std::nullopt;
    }
    const std::vector<std::string_view> pieces = subtags(storageValue_);
    if (pieces.empty()) {
        return std::nullopt;
    }
    // Parsed tags are lower-case here already; the mapping matters for text kept unparsed, where
    // "Klingon" gives "klingon".
    return CaseMapping::lowercased(pieces.front());
}

std::string TranscriptionLanguage::displayName(std::string_view locale) const {
    if (isAuto()) {
        return "Auto";
    }
    return Locales::displayName(storageValue_, locale).value_or(storageValue_);
}

std::string TranscriptionLanguage::displayName() const { return displayName(Locales::current()); }

std::expected<TranscriptionLanguage, JSONError> TranscriptionLanguage::fromJSON(JSONElement element) {
    std::expected<std::string_view, JSONError> text = element.string();
    if (!text) {
        return std::unexpected(std::move(text.error()));
    }
    return code(*text);
}

}  // namespace nolt
