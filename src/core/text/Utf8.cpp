/*
 * Checks, repairs, encodes and decodes UTF-8 with ICU's macros. The iterator calls decodeAt at the
 * offset just past the previous scalar, and repaired walks that iterator, handing each value to
 * append. A negative result from ICU marks an ill-formed sequence: isValid stops there, while the
 * decoding functions put U+FFFD in its place.
 */
#include "core/text/Utf8.h"

#include "core/base/ByteBlock.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace nolt::Utf8 {

// Asked of nearly every line and sentence of a note, so read sixteen bytes at a time.
bool isASCII(std::string_view text) {
    std::size_t at = 0;
    // The offset never passes the size, so the subtraction cannot wrap; a tail shorter than one
    // block is left to the byte test below.
    for (; text.size() - at >= ByteBlock::kBytes; at += ByteBlock::kBytes) {
        if (ByteBlock::anyLane(ByteBlock::load(text.data() + at) >= 0x80)) return false;
    }
    return std::ranges::all_of(text.substr(at), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

const uint8_t* bytes(std::string_view text) { return reinterpret_cast<const uint8_t*>(text.data()); }

// Decodes the scalar at `offset`; ICU's macro implements the maximal-subpart rule.
Scalar decodeAt(std::string_view text, std::size_t offset) {
    int32_t index = static_cast<int32_t>(offset);
    const int32_t length = static_cast<int32_t>(text.size());
    UChar32 c = 0;
    U8_NEXT(bytes(text), index, length, c);
    return Scalar{c < 0 ? kReplacement : static_cast<char32_t>(c), offset, static_cast<std::size_t>(index) - offset};
}

}  // namespace

bool isValid(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        if (static_cast<unsigned char>(text[offset]) < 0x80) {
            ++offset;
            continue;
        }
        int32_t index = static_cast<int32_t>(offset);
        UChar32 c = 0;
        U8_NEXT(bytes(text), index, static_cast<int32_t>(text.size()), c);
        if (c < 0) {
            return false;
        }
        offset = static_cast<std::size_t>(index);
    }
    return true;
}

std::string repaired(std::string_view text) {
    if (isValid(text)) {
        return std::string(text);
    }
    std::string out;
    // U+FFFD takes three bytes and may replace a single bad one, so the result can outgrow the
    // input; the string still grows when the extra room runs out.
    out.reserve(text.size() + 8);
    for (const Scalar s : scalars(text)) {
        append(out, s.value);
    }
    return out;
}

void append(std::string& out, char32_t scalar) {
    // The macro below checks nothing, so values without a UTF-8 form are replaced first; what
    // remains fits four bytes.
    if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) {
        scalar = kReplacement;
    }
    char buffer[4];
    int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(scalar));
    out.append(buffer, static_cast<std::size_t>(length));
}

Scalars::Iterator::Iterator(std::string_view text, std::size_t offset) : text_(text) {
    current_.offset = offset;
    decode();
}

Scalars::Iterator& Scalars::Iterator::operator++() {
    current_.offset += current_.length;
    decode();
    return *this;
}

void Scalars::Iterator::decode() {
    if (current_.offset >= text_.size()) {
        // This is the state end() compares equal to, and its zero length keeps further increments
        // in place.
        current_ = Scalar{0, text_.size(), 0};
        return;
    }
    current_ = decodeAt(text_, current_.offset);
}

std::optional<char32_t> firstScalar(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    return decodeAt(text, 0).value;
}

std::optional<Scalar> lastScalar(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    int32_t index = static_cast<int32_t>(text.size());
    UChar32 c = 0;
    // Moves the index back to where the last sequence starts: for the bytes C3 A9 from 2 to 0,
    // which gives length 2.
    U8_PREV(bytes(text), 0, index, c);
    const std::size_t offset = static_cast<std::size_t>(index);
    return Scalar{c < 0 ? kReplacement : static_cast<char32_t>(c), offset, text.size() - offset};
}

}  // namespace nolt::Utf8
