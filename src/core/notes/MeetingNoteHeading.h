// Which lines of AI notes are section headings, and what they say. The note parser uses these
// for blocks and section kinds; the note-quality check, the Markdown notes export and assistant
// note insertions use `title` to find sections.
//
// A heading is a "#" line, a line wrapped in "**", a short label line ending in ":" or one of
// thirty plain section titles ("summary", "action items", "next steps", ...). Free functions;
// the title set is built once per process and shared, so any thread may call them.
#pragma once

#include "core/model/EvidenceClaim.h"

#include <optional>
#include <string>
#include <string_view>

namespace nolt::MeetingNoteHeading {

// The lower-cased section title when `line` is a section heading, else none.
std::optional<std::string> title(std::string_view line);

// For a line that `title` accepts, trimmed of white space: its level (the number of leading
// "#", at most 4; 2 for bold, label and plain-title headings) and its display text ('## **Decisions:**'
// gives 'Decisions').
int level(std::string_view trimmedLine);
std::string text(std::string_view trimmedLine);

// The kind of statements under a heading with this lower-cased title: "decision" or
// "agreement" in it opens decisions; else "action", "follow-up", "next step" or "commitment"
// opens actions; anything else opens notes.
EvidenceClaim::Kind sectionKind(std::string_view title);

}  // namespace nolt::MeetingNoteHeading
