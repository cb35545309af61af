/*
 * Builds the answer's HTML in two passes around the Markdown conversion. marked() joins the
 * segments into one Markdown string with a numbered mark in place of each citation, and
 * citationsIn() then swaps each mark in the finished HTML for a link or struck text. Inserting the
 * citation HTML only after the conversion keeps the Markdown reading from altering or escaping it.
 */
#include "app/ask/AnswerMarkup.h"

#include <charconv>
#include <optional>
#include <vector>

#include "app/base/MarkdownRichText.h"
#include "app/base/NoteMarkup.h"

namespace nolt::AnswerMarkup {

namespace {

// Citations travel through the Markdown reading as private-use marks, which no Markdown rule
// and no escaping touches; the writer's own copies of them are replaced first.
constexpr std::string_view open = "\xEE\x80\x80";   // U+E000
constexpr std::string_view close = "\xEE\x80\x81";  // U+E001
constexpr std::string_view replacement = "\xEF\xBF\xBD";

// Without this replacement, mark characters in the writer's text could be taken for a citation in
// citationsIn().
void appendWriterText(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with(open) || rest.starts_with(close)) {
            out += replacement;
            // Both marks are three bytes long in UTF-8, so one length serves for either.
            i += open.size();
        } else {
            out += text[i];
            ++i;
        }
    }
}

struct Marked {
    std::string markdown;
    // Element k is the valid number (or, when none, the invalid text) of mark k.
    std::vector<std::optional<std::int64_t>> numbers;
    std::vector<std::string> invalid;
};

// Text "A", citation 2 and invalid text "[9]" give marks 0 and 1, with numbers {2, none} and
// invalid {"", "[9]"}. Both lists grow together for every mark, which keeps one index good for
// both.
Marked marked(const LibraryAskAnswer& answer) {
    Marked result;
    for (const LibraryAskAnswer::Segment& segment : answer.segments) {
        if (segment.kind == LibraryAskAnswer::Segment::Kind::text) {
            appendWriterText(result.markdown, segment.text);
            continue;
        }
        const bool valid = segment.kind == LibraryAskAnswer::Segment::Kind::citation;
        result.numbers.push_back(valid ? std::optional<std::int64_t>(segment.number) : std::nullopt);
        result.invalid.push_back(valid ? std::string() : segment.text);
        result.markdown += open;
        result.markdown += std::to_string(result.numbers.size() - 1);
        result.markdown += close;
    }
    return result;
}

// `html` with every mark replaced by its citation.
std::string citationsIn(std::string_view html, const Marked& marks, std::string_view colour) {
    std::string out;
    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t start = html.find(open, i);
        const std::size_t end = start == std::string_view::npos ? start : html.find(close, start);
        // An opening mark with no closing one after it ends the search, and the rest of the HTML
        // is copied unchanged.
        if (end == std::string_view::npos) {
            out += html.substr(i);
            break;
        }
        out += html.substr(i, start - i);
        // Starts out of range on purpose: from_chars leaves the value alone when it cannot parse,
        // so such a mark matches neither branch below and is dropped.
        std::size_t index = marks.numbers.size();
        const std::string_view digits = html.substr(start + open.size(), end - start - open.size());
        std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (index < marks.numbers.size() && marks.numbers[index]) {
            const std::string number = std::to_string(*marks.numbers[index]);
            out += "&#8201;<a href=\"nolt-ask-source://" + number + "\"><b><font color=\"" + std::string(colour) +
                   "\">[" + number + "]</font></b></a>";
        } else if (index < marks.numbers.size()) {
            // This text skipped the Markdown conversion, so it has to be escaped here.
            out += "<s><font color=\"#7a7a7a\">" + NoteMarkup::escaped(marks.invalid[index]) + "</font></s>";
        }
        i = end + close.size();
    }
    return out;
}

}  // namespace

std::string richText(const LibraryAskAnswer& answer, std::string_view citationColour) {
    const Marked marks = marked(answer);
    return citationsIn(MarkdownRichText::html(marks.markdown), marks, citationColour);
}

}  // namespace nolt::AnswerMarkup
