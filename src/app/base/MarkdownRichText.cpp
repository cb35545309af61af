/*
 * Walks the blocks that NoteDocument finds in the text and appends HTML for each, carrying an open
 * list from block to block so that neighbouring items of the same tag and indent share it, and
 * leaves inline markup and escaping to NoteMarkup.
 */
#include "app/base/MarkdownRichText.h"

#include <algorithm>
#include <cstdlib>

#include "app/base/NoteMarkup.h"
#include "core/notes/NoteDocument.h"

namespace nolt::MarkdownRichText {

namespace {

// Level 1, and anything below it, gives h2, level 2 gives h3, and deeper levels give h4.
std::string headingTag(int level) { return level <= 1 ? "h2" : level == 2 ? "h3" : "h4"; }

bool numbered(const std::string& marker) { return !marker.empty() && marker[0] >= '0' && marker[0] <= '9'; }

}  // namespace

std::string html(std::string_view markdown) {
    const NoteDocument document{std::string(markdown)};
    std::string out;
    // The list being written: its tag and nesting, so neighbouring items share one list.
    std::string listTag;
    int listIndent = -1;
    auto endList = [&] {
        if (listTag.empty()) return;
        out += "</" + listTag + ">";
        listTag.clear();
        listIndent = -1;
    };
    for (const NoteDocument::Block& block : document.blocks()) {
        if (block.kind == NoteDocument::BlockKind::listItem) {
            const std::string tag = numbered(block.marker) ? "ol" : "ul";
            // Only one list is open at a time, so a nested item closes its parent's list. After
            // "1." and an indented "-", the item "2." opens a new ol that starts at 2, and the
            // numbering goes on.
            if (tag != listTag || block.indent != listIndent) {
                endList();
                listTag = tag;
                listIndent = block.indent;
                out += "<" + tag + " style=\"-qt-list-indent: " + std::to_string(block.indent + 1) + ";\"";
                // atoi reads the leading digits of the marker; a marker of 0 starts the list at 1.
                if (tag == "ol")
                    out += " start=\"" + std::to_string(std::max(1, std::atoi(block.marker.c_str()))) + "\"";
                out += ">";
            }
            out += "<li>" + NoteMarkup::styledText(block.text) + "</li>";
            continue;
        }
        endList();
        switch (block.kind) {
            case NoteDocument::BlockKind::heading: {
                const std::string tag = headingTag(block.level);
                out += "<" + tag + ">" + NoteMarkup::styledText(block.text) + "</" + tag + ">";
                break;
            }
            case NoteDocument::BlockKind::code: out += "<pre>" + NoteMarkup::escaped(block.text) + "</pre>"; break;
            case NoteDocument::BlockKind::rule: out += "<hr>"; break;
            default: out += "<p>" + NoteMarkup::styledText(block.text) + "</p>"; break;
        }
    }
    // A list that runs to the last block is still open here.
    endList();
    return out;
}

}  // namespace nolt::MarkdownRichText
