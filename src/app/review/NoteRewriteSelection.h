// A part of a note to rewrite, in the note's own characters (extended grapheme clusters), and
// the snap of a text view's selection onto them. Views report selections in UTF-16 code units,
// which can end inside a surrogate pair, a combining sequence or an emoji ZWJ sequence; the
// snap widens such a selection to whole characters, so no character is ever split.
//
// Plain values and a pure function; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nolt {

// A half-open range of character offsets; the bounds are signed, as a caller may hand anything.
struct NoteRewriteRange {
    std::int64_t lower = 0;
    std::int64_t upper = 0;
    bool operator==(const NoteRewriteRange&) const = default;
};

namespace NoteRewriteSelection {

// The characters of `text` (UTF-8) that the UTF-16 selection [`start`, `end`) touches, its
// start moved back and its end moved forward to the nearest character boundary. None for an
// empty selection (an insertion point), which means the whole note.
std::optional<NoteRewriteRange> snapped(std::string_view text, std::int64_t start, std::int64_t end);

}  // namespace NoteRewriteSelection

}  // namespace nolt
