#include "app/review/NoteRewriteSelection.h"

#include <algorithm>
#include <string>

#include "core/text/Graphemes.h"

namespace nolt::NoteRewriteSelection {

namespace {

// UTF-16 code units of one UTF-8 character: two for each four-byte scalar, one for the others.
std::int64_t utf16Length(std::string_view character) {
    std::int64_t units = 0;
    for (const char c : character) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

}  // namespace

std::optional<NoteRewriteRange> snapped(std::string_view text, std::int64_t start, std::int64_t end) {
    if (start > end) std::swap(start, end);
    start = std::max<std::int64_t>(start, 0);
    if (start == end) return std::nullopt;
    std::optional<std::int64_t> lower;
    std::int64_t upper = 0;
    std::int64_t index = 0;
    std::int64_t unit = 0;
    for (const std::string_view character : Graphemes::characters(text)) {
        const std::int64_t next = unit + utf16Length(character);
        // The character holds a unit of the selection.
        if (next > start && unit < end) {
            if (!lower) lower = index;
            upper = index + 1;
        }
        if (next >= end) break;
        unit = next;
        ++index;
    }
    if (!lower) return std::nullopt;
    return NoteRewriteRange{.lower = *lower, .upper = upper};
}

}  // namespace nolt::NoteRewriteSelection
