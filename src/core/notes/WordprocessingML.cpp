/*
 * Turns an export document into the XML parts of a Word package by joining strings. The style
 * sheet, the numbering and the package lists come from literals; the body is written by
 * BodyWriter, which visits each block and appends paragraphs to one growing string. The parts
 * depend on each other by name: the body refers to style IDs, a numbering ID and indent levels
 * that the fixed parts must define. Text from the document enters the XML through escape, while
 * styles and properties are inserted as they are.
 */
#include "core/notes/WordprocessingML.h"

#include "core/base/Overloaded.h"
#include "core/text/Utf8.h"

#include <algorithm>

namespace nolt::WordprocessingML {

namespace {

using Document = MeetingExportDocument;

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr std::string_view kMainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// The common start of the relationship types; relationship() appends the last segment, such as
// "styles".
constexpr std::string_view kRelationshipType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string withDeclaration(std::string_view root) { return std::string(kDeclaration) + std::string(root); }

// A Default entry covers every part with that extension, and an Override names one part. The names
// here start with a slash, while the paths in Part do not. A part added to the package with a type
// of its own needs an entry here as well.
std::string contentTypes() {
    return withDeclaration(
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
        R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
        R"(<Override PartName="/word/numbering.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"/>)"
        R"(</Types>)");
}

// The arguments go into the attributes unescaped, so they must be literals without XML special
// characters.
std::string relationship(std::string_view id, std::string_view type, std::string_view target) {
    return R"(<Relationship Id=")" + std::string(id) + R"(" Type=")" + std::string(kRelationshipType) +
           std::string(type) + R"(" Target=")" + std::string(target) + R"("/>)";
}

std::string relationships(std::string_view members) {
    return withDeclaration(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
                           std::string(members) + "</Relationships>");
}

// Leaves the element open: each caller appends the matching end tag itself. The prefix "w" bound
// here is the one that all the fragments below use.
std::string openRoot(std::string_view name) {
    return "<w:" + std::string(name) + R"( xmlns:w=")" + std::string(kMainNamespace) + R"(">)";
}

// The paragraph and run fields hold ready XML that is copied unescaped. Their elements must stand
// in the order the schema gives, for example spacing before indentation and outline level last.
struct StyleSpec {
    std::string_view id;
    std::string_view name;
    std::string_view paragraph;
    std::string_view run;  // empty: no run properties
};

std::string styles() {
    // Sizes are in half-points and spacing and indents in twentieths of a point: a size of 44 is
    // 22 pt, a spacing of 60 is 3 pt and an indent of 720 is half an inch. The IDs are the names
    // BodyWriter passes to paragraph(), so both must change together.
    constexpr StyleSpec kStyles[] = {
        {"Title", "Title", R"(<w:spacing w:after="60"/>)", R"(<w:b/><w:sz w:val="44"/><w:szCs w:val="44"/>)"},
        {"Subtitle", "Subtitle", R"(<w:spacing w:after="240"/>)", R"(<w:color w:val="595959"/><w:sz w:val="22"/>)"},
        {"Heading1", "heading 1", R"(<w:keepNext/><w:spacing w:before="360" w:after="120"/><w:outlineLvl w:val="0"/>)",
         R"(<w:b/><w:sz w:val="32"/><w:szCs w:val="32"/>)"},
        {"Heading2", "heading 2", R"(<w:keepNext/><w:spacing w:before="240" w:after="80"/><w:outlineLvl w:val="1"/>)",
         R"(<w:b/><w:sz w:val="26"/><w:szCs w:val="26"/>)"},
        {"Heading3", "heading 3", R"(<w:keepNext/><w:spacing w:before="200" w:after="60"/><w:outlineLvl w:val="2"/>)",
         R"(<w:b/><w:sz w:val="24"/><w:szCs w:val="24"/>)"},
        {"Quote", "Quote", R"(<w:spacing w:after="80"/><w:ind w:left="720"/>)", R"(<w:color w:val="404040"/>)"},
        {"ListParagraph", "List Paragraph", R"(<w:spacing w:after="60"/><w:ind w:left="720"/><w:contextualSpacing/>)",
         ""},
        {"Code", "Code", R"(<w:shd w:val="clear" w:color="auto" w:fill="F2F2F2"/><w:spacing w:after="0"/>)",
         R"(<w:rFonts w:ascii="Menlo" w:hAnsi="Menlo" w:cs="Courier New"/><w:sz w:val="18"/><w:szCs w:val="18"/>)"},
    };
    std::string xml = withDeclaration(openRoot("styles"));
    // These defaults apply wherever a style says nothing: 11 pt text, 6 pt after a paragraph and a
    // line height of 276/240, or 1.15 lines.
    xml += R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Calibri" w:hAnsi="Calibri" w:cs="Calibri"/>)"
           R"(<w:sz w:val="22"/><w:szCs w:val="22"/><w:lang w:val="en-US"/></w:rPr></w:rPrDefault>)"
           R"(<w:pPrDefault><w:pPr><w:spacing w:after="120" w:line="276" w:lineRule="auto"/></w:pPr></w:pPrDefault>)"
           R"(</w:docDefaults>)";
    xml +=
        R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:qFormat/></w:style>)";
    // Each style builds on Normal and is followed by Normal, so a paragraph typed after a heading
    // in Word is plain text again.
    for (const StyleSpec& style : kStyles) {
        xml += R"(<w:style w:type="paragraph" w:styleId=")" + std::string(style.id) + R"("><w:name w:val=")" +
               std::string(style.name) +
               R"("/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/><w:pPr>)" +
               std::string(style.paragraph) + "</w:pPr>";
        if (!style.run.empty()) {
            xml += "<w:rPr>" + std::string(style.run) + "</w:rPr>";
        }
        xml += "</w:style>";
    }
    return xml + "</w:styles>";
}

std::string numbering() {
    constexpr std::string_view kBullets[] = {"\u2022", "\u25E6", "\u25AA"};
    std::string xml = withDeclaration(openRoot("numbering"));
    xml += R"(<w:abstractNum w:abstractNumId="0"><w:multiLevelType w:val="hybridMultilevel"/>)";
    // The levels 0 to 2 are the range to which BodyWriter clamps a bullet's indent; a deeper level
    // would need a bullet character here and a wider clamp there. The left indent grows by half an
    // inch per level, 720, 1440 and 2160, and the hanging 360 puts the bullet a quarter inch
    // before the text.
    for (int level = 0; level < 3; ++level) {
        xml += R"(<w:lvl w:ilvl=")" + std::to_string(level) + R"("><w:start w:val="1"/><w:numFmt w:val="bullet"/>)" +
               R"(<w:lvlText w:val=")" + std::string(kBullets[level]) + R"("/><w:lvlJc w:val="left"/>)" +
               R"(<w:pPr><w:ind w:left=")" + std::to_string(720 * (level + 1)) + R"(" w:hanging="360"/></w:pPr>)" +
               R"(<w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial" w:hint="default"/></w:rPr></w:lvl>)";
    }
    // The abstract definition must come before the instance that uses it. Bullets refer to the
    // instance, numId 1, and not to the abstract ID 0.
    xml += R"(</w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
    return xml;
}

// Built on the first call; the language makes that initialisation safe across threads. parts()
// picks the entries by index, so their order matters. Relationship IDs need to be unique only
// within one .rels part, which is why rId1 occurs twice, and targets are relative to the folder
// that the .rels part describes.
const std::vector<Part>& fixedParts() {
    static const std::vector<Part> parts = {
        {"[Content_Types].xml", contentTypes()},
        {"_rels/.rels", relationships(relationship("rId1", "officeDocument", "word/document.xml"))},
        {"word/_rels/document.xml.rels", relationships(relationship("rId1", "styles", "styles.xml") +
                                                       relationship("rId2", "numbering", "numbering.xml"))},
        {"word/styles.xml", styles()},
        {"word/numbering.xml", numbering()},
    };
    return parts;
}

// Writes the paragraphs of the body.
class BodyWriter {
public:
    // Keeps a reference, so the string must outlive the writer.
    explicit BodyWriter(std::string& out) : out_(out) {}

    // Style and extra are written unescaped and must be ready for XML; only the text of the runs
    // is escaped. Without runs the result is an empty paragraph, which the rule relies on.
    void paragraph(std::string_view style, std::string_view extra, const std::vector<Document::Run>& runs) {
        out_ += "<w:p>";
        if (!style.empty() || !extra.empty()) {
            out_ += "<w:pPr>";
            // The style reference has to be the first child of the paragraph properties, so extra
            // follows it.
            if (!style.empty()) {
                out_ += R"(<w:pStyle w:val=")";
                out_ += style;
                out_ += R"("/>)";
            }
            out_ += extra;
            out_ += "</w:pPr>";
        }
        for (const Document::Run& run : runs) {
            this->run(run);
        }
        out_ += "</w:p>";
    }

    // Picks the lambda by the type the block holds. There is no catch-all, so a block type without
    // a lambda of its own does not compile.
    void block(const Document::Block& block) {
        std::visit(
            Overloaded{
                [&](const Document::Heading& heading) {
                    // The style sheet has three headings: a level of 5 becomes Heading3 and a
                    // level of 0 becomes Heading1.
                    const int level = std::clamp(heading.level, 1, 3);
                    paragraph("Heading" + std::to_string(level), {}, {{heading.text}});
                },
                [&](const Document::Paragraph& paragraph) { this->paragraph({}, {}, paragraph.runs); },
                [&](const Document::Bullet& bullet) {
                    const std::string numbering = R"(<w:numPr><w:ilvl w:val=")" +
                                                  std::to_string(std::clamp(bullet.indent, 0, 2)) +
                                                  R"("/><w:numId w:val="1"/></w:numPr>)";
                    paragraph("ListParagraph", numbering, bullet.runs);
                },
                [&](const Document::Quote& quote) {
                    // Two runs, so that the label can be formatted apart from the words: "[1:05]
                    // Host:" and then " Hello". The separating space belongs to the second run.
                    paragraph("Quote", {}, {{"[" + quote.time + "] " + quote.speaker + ":", true}, {" " + quote.text}});
                },
                [&](const Document::Code& code) {
                    // One paragraph per line; an empty text is one empty line.
                    std::string_view rest = code.text;
                    // A line feed at the end yields one more empty paragraph: "a\n" gives "a" and
                    // an empty line, and "a\n\nb" gives three paragraphs. The split has to happen
                    // here because run() would turn the line feeds into spaces.
                    for (std::size_t feed = rest.find('\n'); feed != rest.npos; feed = rest.find('\n')) {
                        paragraph("Code", {}, {{std::string(rest.substr(0, feed))}});
                        rest.remove_prefix(feed + 1);
                    }
                    paragraph("Code", {}, {{std::string(rest)}});
                },
                [&](const Document::Rule&) {
                    // The line is the bottom border of an empty paragraph; its width of 6 is in
                    // eighths of a point, so 0.75 pt.
                    paragraph(
                        {}, R"(<w:pBdr><w:bottom w:val="single" w:sz="6" w:space="1" w:color="AAAAAA"/></w:pBdr>)", {});
                },
            },
            block);
    }

private:
    // The run properties must precede the text element, and they are left out when neither flag is
    // set.
    void run(const Document::Run& run) {
        out_ += "<w:r>";
        if (run.bold || run.italic) {
            out_ += "<w:rPr>";
            out_ += run.bold ? "<w:b/>" : "";
            out_ += run.italic ? "<w:i/>" : "";
            out_ += "</w:rPr>";
        }
        // Without this attribute Word drops spaces at the ends of the text, such as the one that
        // follows a quote's label.
        out_ += R"(<w:t xml:space="preserve">)";
        std::string text = run.text;
        std::ranges::replace(text, '\n', ' ');
        out_ += escape(text);
        out_ += "</w:t></w:r>";
    }

    std::string& out_;
};

// The writer appends to the same string as this function, so the calls must follow the order of
// the page. The title paragraph is written even when the title is empty.
std::string documentXML(const Document& document) {
    std::string xml = withDeclaration(openRoot("document"));
    xml += "<w:body>";
    BodyWriter body(xml);
    body.paragraph("Title", {}, {{document.title}});
    if (!document.subtitle.empty()) {
        body.paragraph("Subtitle", {}, {{document.subtitle}});
    }
    for (const Document::Block& block : document.blocks) {
        body.block(block);
    }
    // The section properties must be the last child of the body. The page is 12240 by 15840
    // twentieths of a point, 8.5 by 11 inches, with margins of one inch.
    xml +=
        R"(<w:sectPr><w:pgSz w:w="12240" w:h="15840"/>)"
        R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/>)"
        R"(</w:sectPr></w:body></w:document>)";
    return xml;
}

}  // namespace

// Puts the body between the fixed parts; the indexes follow the list in fixedParts(), whose
// strings are copied into the result.
std::vector<Part> parts(const MeetingExportDocument& document) {
    const std::vector<Part>& fixed = fixedParts();
    return {fixed[0], fixed[1], fixed[2], {"word/document.xml", documentXML(document)}, fixed[3], fixed[4]};
}

// Well-formed text takes a quick path over bytes; other text is decoded scalar by scalar. Both
// must apply the same rules, so a change to one belongs in the other too.
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    if (Utf8::isValid(text)) {
        // Byte by byte: only ASCII needs escaping or dropping, and of the rest only U+FFFE and
        // U+FFFF (EF BF BE, EF BF BF), which no other scalar's bytes contain.
        for (std::size_t at = 0; at < text.size(); ++at) {
            const char c = text[at];
            switch (c) {
                // Inside this switch, continue moves on to the next byte of the loop; only bytes
                // that reach the default go through the checks below it.
                case '&': out += "&amp;"; continue;
                case '<': out += "&lt;"; continue;
                case '>': out += "&gt;"; continue;
                case '"': out += "&quot;"; continue;
                case '\t':
                case '\n':
                case '\r': out += c; continue;
                default: break;
            }
            // The cast matters where char is signed: a byte such as 0xC3 would otherwise be
            // negative, count as a control character and be dropped from the middle of a letter.
            if (static_cast<unsigned char>(c) < 0x20) {
                continue;
            }
            if (c == '\xEF' && (text.substr(at, 3) == "\uFFFE" || text.substr(at, 3) == "\uFFFF")) {
                // Together with the loop's own step this skips all three bytes.
                at += 2;
                continue;
            }
            out += c;
        }
        return out;
    }
    for (const Utf8::Scalar scalar : Utf8::scalars(text)) {
        const char32_t c = scalar.value;
        switch (c) {
            case U'&': out += "&amp;"; continue;
            case U'<': out += "&lt;"; continue;
            case U'>': out += "&gt;"; continue;
            case U'"': out += "&quot;"; continue;
            case U'\t':
            case U'\n':
            case U'\r': out += static_cast<char>(c); continue;
            default: break;
        }
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
            continue;
        }
        // ASCII is written directly; larger values are encoded again, the replacement character
        // for ill-formed input among them.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            Utf8::append(out, c);
        }
    }
    return out;
}

}  // namespace nolt::WordprocessingML
