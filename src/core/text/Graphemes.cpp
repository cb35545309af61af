#include "core/text/Graphemes.h"

#include "core/text/IcuText.h"
#include "core/text/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace nolt::Graphemes {

namespace {

// ASCII clusters are single bytes, except that CR LF is one cluster.
bool startsCluster(std::string_view text, std::size_t offset) {
    return offset == 0 || !(text[offset] == '\n' && text[offset - 1] == '\r');
}

icu::BreakIterator& iteratorOver(icutext::Utf8Text& text) {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        icutext::check(status, "BreakIterator::createCharacterInstance");
        return made;
    }();
    UErrorCode status = U_ZERO_ERROR;
    iterator->setText(text.get(), status);
    icutext::check(status, "BreakIterator::setText");
    return *iterator;
}

// Calls `visit(begin, end)` for each character until it returns false.
template <typename Visit>
void forEachCharacter(std::string_view text, Visit&& visit) {
    if (Utf8::isASCII(text)) {
        std::size_t begin = 0;
        for (std::size_t offset = 1; offset <= text.size(); ++offset) {
            if (offset == text.size() || startsCluster(text, offset)) {
                if (!visit(begin, offset)) {
                    return;
                }
                begin = offset;
            }
        }
        return;
    }
    icutext::Utf8Text utext(text);
    icu::BreakIterator& iterator = iteratorOver(utext);
    int32_t begin = iterator.first();
    for (int32_t end = iterator.next(); end != icu::BreakIterator::DONE; end = iterator.next()) {
        if (!visit(static_cast<std::size_t>(begin), static_cast<std::size_t>(end))) {
            return;
        }
        begin = end;
    }
}

// The break property of every code point below U+0800 (two UTF-8 bytes at most), read from ICU
// once: Latin, Greek, Cyrillic, Hebrew and Arabic letters and their marks are counted without
// a property look-up each.
const std::array<std::uint8_t, 0x800>& shortBreaks() {
    static const std::array<std::uint8_t, 0x800> breaks = [] {
        std::array<std::uint8_t, 0x800> table{};
        for (UChar32 point = 0; point < 0x800; ++point) {
            table[point] = static_cast<std::uint8_t>(u_getIntPropertyValue(point, UCHAR_GRAPHEME_CLUSTER_BREAK));
        }
        return table;
    }();
    return breaks;
}

// The character count of a text made only of code points whose breaks need no context beyond
// the one before (letters and other plain code points, combining marks, spacing marks,
// controls, CR and LF), read from their break property: the break iterator then adds nothing
// but time. None when the text holds anything else (emoji joiners, flags, Hangul jamo,
// prepended marks, the Indic scripts whose conjuncts join across a virama, ill-formed bytes),
// which the iterator counts.
std::optional<std::size_t> countWithoutContext(std::string_view text) {
    const std::array<std::uint8_t, 0x800>& breaks = shortBreaks();
    std::size_t characters = 0;
    UChar32 previous = U_SENTINEL;
    bool previousStands = true;  // start of text, or a control, CR or LF: a break follows it
    // Above the table, the last code point looked up in ICU and its property: a run of one
    // script's letters or of one mark then costs one lookup.
    UChar32 lookedUp = U_SENTINEL;
    UGraphemeClusterBreak lookedUpKind = U_GCB_OTHER;
    const auto lookUp = [&](UChar32 point) {
        if (point != lookedUp) {
            lookedUp = point;
            lookedUpKind =
                static_cast<UGraphemeClusterBreak>(u_getIntPropertyValue(point, UCHAR_GRAPHEME_CLUSTER_BREAK));
        }
        return lookedUpKind;
    };
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t offset = 0; offset < length;) {
        const int32_t begin = offset;
        UChar32 c = 0;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0 || (c >= 0x0900 && c <= 0x0DFF)) return std::nullopt;
        const UGraphemeClusterBreak kind = c < 0x800 ? static_cast<UGraphemeClusterBreak>(breaks[c]) : lookUp(c);
        switch (kind) {
            case U_GCB_OTHER:
                ++characters;
                previousStands = false;
                break;
            case U_GCB_EXTEND:
            case U_GCB_SPACING_MARK:
                if (previousStands) ++characters;
                previousStands = false;
                // The same mark again adds nothing: a run of it, bytes that repeat those one code
                // point before, is passed over whole code points at a time.
                {
                    const int32_t size = offset - begin;
                    int32_t end = offset;
                    while (end < length && bytes[end] == bytes[end - size]) ++end;
                    while (offset + size <= end) offset += size;
                }
                break;
            case U_GCB_LF:
                if (previous != '\r') ++characters;
                previousStands = true;
                break;
            case U_GCB_CR:
            case U_GCB_CONTROL:
                ++characters;
                previousStands = true;
                break;
            default: return std::nullopt;
        }
        previous = c;
    }
    return characters;
}

}  // namespace

std::size_t count(std::string_view text) {
    if (Utf8::isASCII(text)) {
        std::size_t pairs = 0;
        for (std::size_t offset = 1; offset < text.size(); ++offset) {
            pairs += startsCluster(text, offset) ? 0 : 1;
        }
        return text.size() - pairs;
    }
    if (const std::optional<std::size_t> plain = countWithoutContext(text)) return *plain;
    std::size_t characters = 0;
    forEachCharacter(text, [&](std::size_t, std::size_t) {
        ++characters;
        return true;
    });
    return characters;
}

std::string_view prefix(std::string_view text, std::size_t limit) {
    std::size_t taken = 0;
    std::size_t end = 0;
    if (limit == 0) {
        return text.substr(0, 0);
    }
    forEachCharacter(text, [&](std::size_t, std::size_t characterEnd) {
        end = characterEnd;
        return ++taken < limit;
    });
    return text.substr(0, end);
}

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    forEachCharacter(text, [&](std::size_t begin, std::size_t end) {
        out.push_back(text.substr(begin, end - begin));
        return true;
    });
    return out;
}

}  // namespace nolt::Graphemes
