// Default values of the note documents, briefs and export documents. Enumeration defaults are
// given as the case's stored text. Defaults that are not listed are empty values.
// Compile-time constants; any thread.
#pragma once

#include <string_view>

namespace nolt::NotesDefaults {

namespace NoteDocumentBlock {
// NoteDocument.Block.section: the third statement kind, after decision and action.
inline constexpr std::string_view section = "note";
}  // namespace NoteDocumentBlock

namespace EvidenceReview {
// The `linksToFiles` argument of markdown.
inline constexpr bool markdownLinksToFiles = true;
}  // namespace EvidenceReview

namespace MeetingBrief {
// The `limit` argument of relatedMeetings, and of build.
inline constexpr int relatedMeetingsLimit = 5;
inline constexpr int buildLimit = 8;
}  // namespace MeetingBrief

namespace MeetingExportOptions {
// MeetingExport.Options.includeTranscript, field and constructor argument.
inline constexpr bool includeTranscript = true;
}  // namespace MeetingExportOptions

namespace ProjectHistory {
// The `limit` argument of build.
inline constexpr int buildLimit = 2000;
}  // namespace ProjectHistory

}  // namespace nolt::NotesDefaults
