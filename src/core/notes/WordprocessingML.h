// The six XML parts of a minimal Word document (Office Open XML, transitional WordprocessingML)
// for a MeetingExportDocument: content types, package relationships, document relationships,
// the body, a fixed style sheet and a fixed bullet numbering. DocxPackage packs them into the
// ZIP file.
//
// Each part is one line of XML with no white space between tags. Only "word/document.xml"
// depends on the document; the other five are built once per process and shared. Pure
// functions: any thread.
#pragma once

#include "core/notes/MeetingExportDocument.h"

#include <string>
#include <string_view>
#include <vector>

namespace nolt::WordprocessingML {

struct Part {
    std::string path;  // the part's name inside the package
    std::string xml;
    bool operator==(const Part&) const = default;
};

// "[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/document.xml",
// "word/styles.xml", "word/numbering.xml", in this order.
std::vector<Part> parts(const MeetingExportDocument& document);

// XML text of a run: "&", "<", ">" and '"' escaped; control characters other than tab, line
// feed and carriage return, and U+FFFE and U+FFFF, dropped. Ill-formed UTF-8 becomes U+FFFD,
// so the result is always well-formed XML text.
std::string escape(std::string_view text);

}  // namespace nolt::WordprocessingML
