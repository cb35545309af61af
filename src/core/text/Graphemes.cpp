#include "core/text/Graphemes.h"

#include "core/base/ByteBlock.h"
#include "core/text/IcuText.h"
#include "core/text/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <cstring>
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

// What a code point does to the count when its break needs no context beyond the one before,
// as bits, so that a count adds them up without a branch on each code point's kind.
namespace step {
constexpr std::uint8_t counts = 1;           // starts a character (a letter, CR, a control)
constexpr std::uint8_t countsAfterEnd = 2;   // starts one only after a break (a mark)
constexpr std::uint8_t countsAfterNoCR = 4;  // starts one unless it follows CR (LF)
constexpr std::uint8_t ends = 8;             // a break follows it (CR, LF, a control)
constexpr std::uint8_t needsContext = 16;    // anything else: the break iterator counts the text
}  // namespace step

std::uint8_t stepOf(UChar32 point) {
    switch (static_cast<UGraphemeClusterBreak>(u_getIntPropertyValue(point, UCHAR_GRAPHEME_CLUSTER_BREAK))) {
        case U_GCB_OTHER: return step::counts;
        case U_GCB_EXTEND:
        case U_GCB_SPACING_MARK: return step::countsAfterEnd;
        case U_GCB_LF: return step::countsAfterNoCR | step::ends;
        case U_GCB_CR:
        case U_GCB_CONTROL: return step::counts | step::ends;
        default: return step::needsContext;
    }
}

// The step of every code point below U+0800 (two UTF-8 bytes at most), read from ICU once:
// Latin, Greek, Cyrillic, Hebrew and Arabic letters and their marks are counted without a
// property look-up each.
const std::array<std::uint8_t, 0x800>& shortSteps() {
    static const std::array<std::uint8_t, 0x800> steps = [] {
        std::array<std::uint8_t, 0x800> table{};
        for (UChar32 point = 0; point < 0x800; ++point) table[point] = stepOf(point);
        return table;
    }();
    return steps;
}

// Sixteen bytes at a time as vector lanes (GCC's vector extension, which becomes the machine's
// vector instructions where it has them).
using ByteBlock::Block;
using ByteBlock::everyLane;
using ByteBlock::Marks;
constexpr std::size_t kBlockBytes = ByteBlock::kBytes;

// Summed by a multiplication that adds every byte into the top one, not by a population count,
// which the baseline instruction set lacks.
std::size_t lanesFound(Marks marks) {
    constexpr std::uint64_t lowBits = 0x0101010101010101ULL;
    const std::array<std::uint64_t, 2> halves = ByteBlock::words(marks);
    return static_cast<std::size_t>(((halves[0] & lowBits) * lowBits) >> 56) +
           static_cast<std::size_t>(((halves[1] & lowBits) * lowBits) >> 56);
}

// Whether the code points a plain block may hold step as it assumes: printable ASCII, the
// two-byte letters U+00C0 to U+02FF and Greek U+0370 to U+037F start a character, the
// combining marks U+0300 to U+036F do not. Checked against ICU's own properties once.
bool plainBlocksHold(const std::array<std::uint8_t, 0x800>& steps) {
    const auto all = [&](UChar32 first, UChar32 last, std::uint8_t expected) {
        for (UChar32 point = first; point <= last; ++point) {
            if (steps[static_cast<std::size_t>(point)] != expected) return false;
        }
        return true;
    };
    return all(0x20, 0x7E, step::counts) && all(0xC0, 0x2FF, step::counts) && all(0x300, 0x36F, step::countsAfterEnd) &&
           all(0x370, 0x37F, step::counts);
}

struct PlainBlock {
    std::size_t characters = 0;
    std::size_t bytes = 0;  // sixteen, or seventeen when the last lane starts a two-byte code point
};

// The characters that start in the sixteen bytes at `at`, a code point's first byte that does
// not follow a break, when they hold only what plainBlocksHold checks; reads one byte beyond.
// Most Latin, Greek and accented text is counted this way.
std::optional<PlainBlock> plainBlock(const std::uint8_t* at) {
    const Block block = ByteBlock::load(at);
    const Block next = ByteBlock::load(at + 1);
    const Marks ascii = (block >= 0x20) & (block < 0x7F);
    const Marks continuation = (block & 0xC0) == 0x80;
    const Marks letterLead = (block >= 0xC3) & (block <= 0xCB);  // U+00C0 to U+02FF
    const Marks markLead = block == 0xCC;                        // U+0300 to U+033F
    const Marks markOrGreekLead = block == 0xCD;                 // U+0340 to U+037F
    const Marks lead = letterLead | markLead | markOrGreekLead;
    const Marks nextContinues = (next & 0xC0) == 0x80;
    // Each lead followed by exactly one continuation byte, and nothing else but ASCII.
    if (continuation[0] || !everyLane(ascii | continuation | lead) || !everyLane(lead == nextContinues)) {
        return std::nullopt;
    }
    const Marks greek = markOrGreekLead & (next >= 0xB0);
    return PlainBlock{.characters = lanesFound(ascii | letterLead | greek),
                      .bytes = kBlockBytes + (lead[kBlockBytes - 1] ? 1 : 0)};
}

// The character count of a text made only of code points whose breaks need no context beyond
// the one before (letters and other plain code points, combining marks, spacing marks,
// controls, CR and LF), read from their break property: the break iterator then adds nothing
// but time. None when the text holds anything else (emoji joiners, flags, Hangul jamo,
// prepended marks, the Indic scripts whose conjuncts join across a virama, ill-formed bytes),
// which the iterator counts.
std::optional<std::size_t> countWithoutContext(std::string_view text) {
    const std::array<std::uint8_t, 0x800>& steps = shortSteps();
    static const bool plainBlocks = plainBlocksHold(steps);
    std::size_t characters = 0;
    unsigned afterEnd = 1;  // start of text, or a control, CR or LF: a break follows it
    unsigned afterNoCR = 1;
    // Above the table, the last code point looked up in ICU and its step: a run of one
    // script's letters or of one mark then costs one look-up.
    UChar32 lookedUp = U_SENTINEL;
    std::uint8_t lookedUpStep = step::counts;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t offset = 0; offset < length;) {
        if (plainBlocks && !afterEnd && offset + static_cast<int32_t>(kBlockBytes) < length) {
            if (const std::optional<PlainBlock> plain = plainBlock(bytes + offset)) {
                characters += plain->characters;
                offset += static_cast<int32_t>(plain->bytes);
                afterNoCR = 1;
                continue;
            }
        }
        const std::uint8_t lead = bytes[offset];
        UChar32 c = 0;
        // One and two bytes, most of what is counted, are decoded here; the general decoder
        // checks for every length.
        if (lead < 0x80) {
            c = lead;
            ++offset;
        } else if (lead >= 0xC2 && lead < 0xE0 && offset + 1 < length && (bytes[offset + 1] & 0xC0) == 0x80) {
            c = static_cast<UChar32>((lead & 0x1F) << 6 | (bytes[offset + 1] & 0x3F));
            offset += 2;
        } else {
            U8_NEXT(bytes, offset, length, c);
            if (c < 0 || (c >= 0x0900 && c <= 0x0DFF)) return std::nullopt;
        }
        std::uint8_t s = 0;
        if (c < 0x800) {
            s = steps[static_cast<std::size_t>(c)];
        } else {
            if (c != lookedUp) {
                lookedUp = c;
                lookedUpStep = stepOf(c);
            }
            s = lookedUpStep;
        }
        if (s & step::needsContext) return std::nullopt;
        characters += (s & step::counts) | ((s >> 1) & afterEnd) | ((s >> 2) & afterNoCR);
        afterEnd = (s >> 3) & 1;
        afterNoCR = c != '\r';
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
