/*
 * Turns XML start, text and end events into finished paragraph lines. Two flags gate the text:
 * characters are kept while a "t" is open inside a "p", so whitespace between elements never
 * reaches a line. The buffer is handed over when "p" closes.
 */
#include "app/documents/ParagraphCollector.h"

#include "app/documents/OfficeCollectedLines.h"
#include "core/text/Whitespace.h"

namespace nolt {

void ParagraphCollector::elementStarted(std::string_view name, std::span<const Attribute>) {
    const std::string_view local = localName(name);
    if (local == "p") {
        inParagraph_ = true;
        current_.clear();
    } else if (local == "t") {
        if (inParagraph_) inText_ = true;
    } else if (local == "tab") {
        if (inParagraph_) current_ += '\t';
    } else if (local == "br") {
        if (inParagraph_) current_ += ' ';
    }
}

void ParagraphCollector::charactersFound(std::string_view characters) {
    if (inText_) current_.append(characters);
}

void ParagraphCollector::elementEnded(std::string_view name) {
    const std::string_view local = localName(name);
    if (local == "t") {
        inText_ = false;
    } else if (local == "p") {
        // Trimming copies the text into a new string before the buffer is cleared; the running
        // character total goes along so that the shared helper can apply the limit.
        OfficeCollectedLines::add(lines, storedCharacters_, std::string(Whitespace::trimmed(current_)));
        current_.clear();
        inParagraph_ = false;
    }
}

}  // namespace nolt
