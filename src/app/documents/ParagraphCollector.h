// Collects the paragraphs of a word-processing body or a slide: the text of the "t" elements of
// each "p" element, with a tab for "tab" and a space for "br", trimmed, one line per paragraph
// that has text, until 40,000 characters are kept. A paragraph that starts inside another one
// begins afresh, and the outer one's remaining text is dropped.
//
// One collector per part; one thread.
#pragma once

#include "app/documents/XMLEventHandler.h"

#include <cstddef>
#include <string>
#include <vector>

namespace nolt {

class ParagraphCollector final : public XMLEventHandler {
public:
    std::vector<std::string> lines;

    void elementStarted(std::string_view name, std::span<const Attribute> attributes) override;
    void charactersFound(std::string_view characters) override;
    void elementEnded(std::string_view name) override;

private:
    std::string current_;
    bool inParagraph_ = false;
    bool inText_ = false;
    std::size_t storedCharacters_ = 0;
};

}  // namespace nolt
