// The plain text of a rich-text (RTF) document: its characters (escaped bytes read in the
// Windows Latin-1 code page, Unicode escapes with their fallback characters skipped), paragraph
// and line breaks as line feeds, tabs and table cells as tabs, table rows as line feeds, and
// nothing of the destinations that hold no body text (font, colour and style tables, document
// information, pictures, headers, footers, field instructions and every "\*" destination).
//
// Pure: any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nolt::RichTextReader {

// None when `document` does not begin as RTF ("{\rtf").
std::optional<std::string> plainText(std::string_view document);

}  // namespace nolt::RichTextReader
