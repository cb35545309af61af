#include "core/assistant/AssistantText.h"

#include "core/text/Whitespace.h"

namespace nolt::AssistantText {

std::string_view trimmed(std::string_view text) { return Whitespace::trimmed(text, Whitespace::Set::whiteSpace); }

std::string curlyQuoted(std::string_view text) {
    std::string out = "\u201C";
    out += text;
    out += "\u201D";
    return out;
}

}  // namespace nolt::AssistantText
