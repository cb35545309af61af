#include "core/notes/NoteText.h"

#include "core/text/CaseMapping.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <algorithm>

namespace nolt::NoteText {

std::string withLineFeedsAsSpaces(std::string_view text) {
    std::string out(text);
    std::ranges::replace(out, '\n', ' ');
    return out;
}

std::string capitalized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t wordStart = std::string_view::npos;
    const auto endWord = [&](std::size_t end) {
        if (wordStart != std::string_view::npos) {
            out += CaseMapping::nameCased(text.substr(wordStart, end - wordStart));
            wordStart = std::string_view::npos;
        }
    };
    for (const Utf8::Scalar scalar : Utf8::scalars(text)) {
        if (Whitespace::contains(Whitespace::Set::whiteSpace, scalar.value)) {
            endWord(scalar.offset);
            out.append(text, scalar.offset, scalar.length);
        } else if (wordStart == std::string_view::npos) {
            wordStart = scalar.offset;
        }
    }
    endWord(text.size());
    return out;
}

}  // namespace nolt::NoteText
