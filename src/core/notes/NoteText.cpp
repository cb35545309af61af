/*
 * Copies the text, then swaps each '\n' for a space, keeping the length.
 */
#include "core/notes/NoteText.h"

#include <algorithm>

namespace nolt::NoteText {

std::string withLineFeedsAsSpaces(std::string_view text) {
    std::string out(text);
    std::ranges::replace(out, '\n', ' ');
    return out;
}

}  // namespace nolt::NoteText
