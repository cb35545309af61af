#include "core/text/Whitespace.h"

#include "core/base/ByteBlock.h"
#include "core/text/Utf8.h"

namespace nolt::Whitespace {

namespace {

bool isNewline(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

bool isHorizontal(char32_t c) {
    return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

bool contains(Set set, char32_t scalar) {
    switch (set) {
        case Set::whiteSpace: return isHorizontal(scalar) || isNewline(scalar);
        case Set::horizontal: return isHorizontal(scalar);
        case Set::newline: return isNewline(scalar);
    }
    return false;
}

std::string_view trimmed(std::string_view text, Set set) {
    // An ASCII byte is always a scalar of its own, so a text that starts and ends with an ASCII
    // byte outside the set, as nearly every line of a note does, is decoded no further.
    const auto kept = [set](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && !contains(set, byte);
    };
    if (!text.empty() && kept(text.front()) && kept(text.back())) return text;
    std::size_t begin = 0;
    for (const Utf8::Scalar s : Utf8::scalars(text)) {
        if (!contains(set, s.value)) {
            break;
        }
        begin = s.offset + s.length;
    }
    std::string_view rest = text.substr(begin);
    while (const auto last = Utf8::lastScalar(rest)) {
        if (!contains(set, last->value)) {
            break;
        }
        rest = rest.substr(0, last->offset);
    }
    return rest;
}

bool isBlank(std::string_view text) { return trimmed(text, Set::whiteSpace).empty(); }

namespace {

// The set as a template argument, so that the test of each byte compiles to a few comparisons
// in place: lines are split out of transcripts of hours. Every ASCII member of a set is below
// its bound, so a block of bytes none of which is below it or outside ASCII is passed whole.
template <Set set>
std::vector<std::string_view> splitAt(std::string_view text) {
    constexpr std::uint8_t asciiBound = set == Set::newline ? 0x0E : 0x21;
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        if (text.size() - offset >= ByteBlock::kBytes) {
            const ByteBlock::Block block = ByteBlock::load(text.data() + offset);
            const ByteBlock::Marks candidates = (block < asciiBound) | (block >= 0x80);
            if (!ByteBlock::anyLane(candidates)) {
                offset += ByteBlock::kBytes;
                continue;
            }
            offset += ByteBlock::firstMarked(candidates);
        }
        // ASCII bytes are their own scalars; only other bytes need decoding.
        const auto byte = static_cast<unsigned char>(text[offset]);
        if (byte < 0x80) {
            if (contains(set, byte)) {
                pieces.push_back(text.substr(begin, offset - begin));
                begin = offset + 1;
            }
            ++offset;
            continue;
        }
        const Utf8::Scalar s = *Utf8::Scalars::Iterator(text, offset);
        if (contains(set, s.value)) {
            pieces.push_back(text.substr(begin, offset - begin));
            begin = offset + s.length;
        }
        offset += s.length;
    }
    pieces.push_back(text.substr(begin));
    return pieces;
}

}  // namespace

std::vector<std::string_view> split(std::string_view text, Set set) {
    switch (set) {
        case Set::whiteSpace: return splitAt<Set::whiteSpace>(text);
        case Set::horizontal: return splitAt<Set::horizontal>(text);
        case Set::newline: return splitAt<Set::newline>(text);
    }
    return splitAt<Set::whiteSpace>(text);
}

std::string collapsed(std::string_view text, Set set) {
    std::string out;
    out.reserve(text.size());
    for (const std::string_view piece : split(text, set)) {
        if (piece.empty()) {
            continue;
        }
        if (!out.empty()) {
            out.push_back(' ');
        }
        out.append(piece);
    }
    return out;
}

}  // namespace nolt::Whitespace
