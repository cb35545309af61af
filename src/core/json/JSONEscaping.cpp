#include "core/json/JSONEscaping.h"

#include "core/base/ByteBlock.h"

#include <simdjson.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nolt::JSONEscaping {

namespace {

// Texts are read sixteen bytes at a time; most blocks need no escape and are copied whole with
// the rest of the text.
using ByteBlock::anyLane;
using ByteBlock::Block;
using ByteBlock::firstMarked;
using ByteBlock::load;
using ByteBlock::Marks;
using ByteBlock::words;
constexpr std::size_t kBlockBytes = ByteBlock::kBytes;
constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
constexpr Block kLaneIndex = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

class EscapeFinder {
public:
    explicit EscapeFinder(bool escapeSlashes) : third_(escapeSlashes ? '/' : '"') {}

    // The lanes that must be escaped.
    Marks marks(Block block) const { return (block < 0x20) | (block == '"') | (block == '\\') | (block == third_); }

private:
    std::uint8_t third_;  // slashes, or quotes once more when slashes are written as they are
};

// A text shorter than a block, padded with spaces, which need nothing.
Block loadShort(const char* bytes, std::size_t count) {
    std::array<char, kBlockBytes> padded;
    padded.fill(' ');
    for (std::size_t i = 0; i < count; ++i) {
        padded[i] = bytes[i];
    }
    return load(padded.data());
}

// Every byte of a text of one to fifteen bytes at least once, in no particular lane, and
// otherwise spaces: enough to learn whether any byte needs an escape or the UTF-8 check.
// Overlapping reads of the first and last eight, four or one bytes cover every length.
Block loadEveryByte(const char* bytes, std::size_t count) {
    std::array<std::uint64_t, 2> halves;
    if (count >= 8) {
        std::memcpy(&halves[0], bytes, 8);
        std::memcpy(&halves[1], bytes + count - 8, 8);
    } else if (count >= 4) {
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, bytes, 4);
        std::memcpy(&last, bytes + count - 4, 4);
        halves = {std::uint64_t{last} << 32 | first, kSpaces};
    } else {
        const auto byte = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(bytes[i])}; };
        const std::uint64_t spread = byte(0) | byte(count / 2) << 8 | byte(count - 1) << 16;
        halves = {spread | (kSpaces & ~std::uint64_t{0xFFFFFF}), kSpaces};
    }
    Block block;
    std::memcpy(&block, halves.data(), kBlockBytes);
    return block;
}

struct Survey {
    bool escapes = false;   // some byte must be escaped
    bool nonASCII = false;  // some byte is outside ASCII, so the text needs the UTF-8 check
};

Survey survey(std::string_view text, const EscapeFinder& finder) {
    const char* from = text.data();
    const char* const end = from + text.size();
    Marks escapes{};
    Block all{};
    for (; static_cast<std::size_t>(end - from) >= kBlockBytes; from += kBlockBytes) {
        const Block block = load(from);
        escapes |= finder.marks(block);
        all |= block;
    }
    if (from != end) {
        // Bytes seen twice change nothing here, so the last block may overlap the one before.
        const Block block = text.size() >= kBlockBytes ? load(end - kBlockBytes)
                                                       : loadEveryByte(from, static_cast<std::size_t>(end - from));
        escapes |= finder.marks(block);
        all |= block;
    }
    return Survey{.escapes = anyLane(escapes), .nonASCII = anyLane(all >= 0x80)};
}

// The first byte from `from` on that must be escaped, or `end`.
const char* nextEscape(const char* begin, const char* from, const char* end, const EscapeFinder& finder) {
    for (; static_cast<std::size_t>(end - from) >= kBlockBytes; from += kBlockBytes) {
        if (const Marks marks = finder.marks(load(from)); anyLane(marks)) {
            return from + firstMarked(marks);
        }
    }
    if (from == end) {
        return end;
    }
    // The rest: the text's last block without the bytes before `from`, or a short text padded.
    const char* base = from;
    Marks marks;
    if (end - begin >= static_cast<std::ptrdiff_t>(kBlockBytes)) {
        base = end - kBlockBytes;
        marks = finder.marks(load(base)) & (kLaneIndex >= static_cast<std::uint8_t>(from - base));
    } else {
        marks = finder.marks(loadShort(from, static_cast<std::size_t>(end - from)));
    }
    return anyLane(marks) ? base + firstMarked(marks) : end;
}

// Copies `count` bytes; below a block (most keys and short values) with overlapping moves of
// the first and last eight, four or one bytes instead of a call.
void copyBytes(char* out, const char* from, std::size_t count) {
    if (count >= kBlockBytes) {
        std::memcpy(out, from, count);
    } else if (count >= 8) {
        std::memcpy(out, from, 8);
        std::memcpy(out + count - 8, from + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(out, from, 4);
        std::memcpy(out + count - 4, from + count - 4, 4);
    } else if (count > 0) {
        out[0] = from[0];
        out[count / 2] = from[count / 2];
        out[count - 1] = from[count - 1];
    }
}

// The letter of each control character that has a short escape ("\n"), or 0 for "\u00xx".
constexpr std::array<char, 0x20> kControlLetters = [] {
    std::array<char, 0x20> letters{};
    letters['\b'] = 'b';
    letters['\t'] = 't';
    letters['\n'] = 'n';
    letters['\f'] = 'f';
    letters['\r'] = 'r';
    return letters;
}();

void appendEscape(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    char escape[6] = {'\\', static_cast<char>(c)};  // '"', '\\' and '/' as they are
    std::size_t length = 2;
    if (c < 0x20 && kControlLetters[c] != 0) {
        escape[1] = kControlLetters[c];
    } else if (c < 0x20) {
        std::memcpy(escape + 1, "u00", 3);
        escape[4] = kHex[c >> 4];
        escape[5] = kHex[c & 0xF];
        length = 6;
    }
    out.append(escape, length);
}

}  // namespace

bool appendString(std::string& out, std::string_view text, bool escapeSlashes) {
    const EscapeFinder finder(escapeSlashes);
    const Survey found = survey(text, finder);
    if (found.nonASCII && !simdjson::validate_utf8(text.data(), text.size())) {
        return false;
    }
    if (!found.escapes) {
        appendQuoted(out, text);
        return true;
    }
    out.reserve(out.size() + text.size() + 2);
    // Runs between escapes are appended whole; escapes are rare even in texts that have them.
    const char* from = text.data();
    const char* const end = from + text.size();
    out += '"';
    for (const char* escaped; (escaped = nextEscape(text.data(), from, end, finder)) != end; from = escaped + 1) {
        out.append(from, static_cast<std::size_t>(escaped - from));
        appendEscape(out, static_cast<unsigned char>(*escaped));
    }
    out.append(from, static_cast<std::size_t>(end - from));
    out += '"';
    return true;
}

void appendQuoted(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    const std::size_t quoted = start + text.size() + 2;
    out.reserve(quoted);  // grows the capacity geometrically, so a document is written in linear time
    out.resize_and_overwrite(quoted, [&](char* buffer, std::size_t) {
        buffer[start] = '"';
        copyBytes(buffer + start + 1, text.data(), text.size());
        buffer[quoted - 1] = '"';
        return quoted;
    });
}

}  // namespace nolt::JSONEscaping
