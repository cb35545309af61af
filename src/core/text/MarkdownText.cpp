/*
 * Makes text fit inside Markdown by folding, prefixing or fencing it. The folding and splitting
 * walk decoded scalars but copy the original bytes by offset. Splitting passes each line through
 * the folding, so control characters left inside a line become spaces. The fence needs no decoding
 * and counts bytes.
 */
#include "core/text/MarkdownText.h"

#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <algorithm>

namespace nolt::MarkdownText {

namespace {

bool isControl(char32_t scalar) { return scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F); }

// The newline set is needed beside the control test because U+2028 and U+2029 are not control
// characters.
bool folds(char32_t scalar) { return isControl(scalar) || Whitespace::contains(Whitespace::Set::newline, scalar); }

}  // namespace

std::string line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const Utf8::Scalar scalar : Utf8::scalars(text)) {
        if (folds(scalar.value)) {
            out.push_back(' ');
        } else {
            out.append(text.substr(scalar.offset, scalar.length));
        }
    }
    return out;
}

std::string block(std::string_view text, std::string_view prefix, bool prefixFirstLine) {
    // Only the end of the prefix is cut: "> " becomes ">" on an empty line, and a prefix of blanks
    // alone becomes nothing.
    const std::string_view blankPrefix = Whitespace::trimmed(prefix, Whitespace::Set::horizontal).empty()
                                             ? std::string_view()
                                             : prefix.substr(0, prefix.find_last_not_of(" \t") + 1);
    std::string out;
    out.reserve(text.size() + prefix.size());
    std::size_t lineStart = 0;
    bool first = true;
    const auto emit = [&](std::size_t end) {
        const std::string folded = line(text.substr(lineStart, end - lineStart));
        if (!first) {
            out.push_back('\n');
            out.append(folded.empty() ? blankPrefix : prefix);
        } else if (prefixFirstLine) {
            out.append(folded.empty() ? blankPrefix : prefix);
        }
        first = false;
        out.append(folded);
    };
    bool afterCarriageReturn = false;
    for (const Utf8::Scalar scalar : Utf8::scalars(text)) {
        // The carriage return has already ended the line, so a line feed right after it only moves
        // the start of the next one. "a\r\nb" gives two lines, "a\n\rb" three with an empty one
        // between.
        const bool pairedLineFeed = afterCarriageReturn && scalar.value == '\n';
        afterCarriageReturn = scalar.value == '\r';
        if (pairedLineFeed) {
            lineStart = scalar.offset + scalar.length;
        } else if (Whitespace::contains(Whitespace::Set::newline, scalar.value)) {
            emit(scalar.offset);
            lineStart = scalar.offset + scalar.length;
        }
    }
    // The last line has no break to end it. Empty text therefore still gives one line, and text
    // ending in a break gives a final empty one.
    emit(text.size());
    return out;
}

std::string fence(std::string_view text) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char byte : text) {
        run = byte == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return std::string(std::max<std::size_t>(3, longest + 1), '`');
}

}  // namespace nolt::MarkdownText
