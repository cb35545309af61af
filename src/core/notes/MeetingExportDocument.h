// The neutral form of an exported meeting: a title, one subtitle line and a flat list of blocks
// whose text is divided into styled runs. Export builders (MeetingExport) make it; the Word
// writer (WordprocessingML), the PDF export and the confirmed-notes package render it. It holds
// plain text only: nothing in it is escaped or marked up, and styling lives in the run flags.
//
// Plain values with field-by-field equality; the renderings are pure, so any thread.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace nolt {

struct MeetingExportDocument {
    // A piece of text with one style. Bold and italic together render bold in Markdown.
    struct Run {
        std::string text;
        bool bold = false;
        bool italic = false;
        bool operator==(const Run&) const = default;
    };

    // Builders use levels 1 to 3: 1 for a section, 2 and 3 below it.
    struct Heading {
        int level = 1;
        std::string text;
        bool operator==(const Heading&) const = default;
    };
    struct Paragraph {
        std::vector<Run> runs;
        bool operator==(const Paragraph&) const = default;
    };
    // One list item; 0 is the top level. A numbered item carries its number in its first run.
    struct Bullet {
        std::vector<Run> runs;
        int indent = 0;
        bool operator==(const Bullet&) const = default;
    };
    // One transcript passage with its clock time and speaker label, already formatted.
    struct Quote {
        std::string time;
        std::string speaker;
        std::string text;
        bool operator==(const Quote&) const = default;
    };
    // Preformatted text; may hold line feeds.
    struct Code {
        std::string text;
        bool operator==(const Code&) const = default;
    };
    struct Rule {
        bool operator==(const Rule&) const = default;
    };

    using Block = std::variant<Heading, Paragraph, Bullet, Quote, Code, Rule>;

    std::string title;
    std::string subtitle;  // may be empty
    std::vector<Block> blocks;

    // The whole document as Markdown, ending in exactly one line feed. Nothing is escaped.
    std::string markdown() const;
    // Title line, subtitle line (also when empty), then one entry per block (none for a
    // rule), joined by line feeds, without a final one.
    std::string plainText() const;

    // The Markdown of runs: "**bold**", "_italic_", the spaces around a styled run kept outside
    // its markers.
    static std::string markdown(const std::vector<Run>& runs);

    bool operator==(const MeetingExportDocument&) const = default;
};

}  // namespace nolt
