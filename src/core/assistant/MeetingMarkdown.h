// One stored meeting as the Markdown text an AI assistant reads: a header of facts, the AI notes
// with a verification mark after every statement, the decisions and action items, the person's
// own notes, answered questions, the materials (their text only when the person allows it) and
// the timed transcript or a pointer to the passage tools. Written so that an assistant can tell
// checked from unchecked content and quote passage ids back to the tools.
//
// Pure functions: no files, no clock; the same inputs give the same text. Any thread.
#pragma once

#include "core/index/ClaimVerifier.h"
#include "core/storage/LibraryMeeting.h"
#include "core/speakers/SpeakerRoster.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::MeetingMarkdown {

inline constexpr std::string_view unverifiedMarker = "\u26A0\uFE0E unverified";

// `claims` holds one entry per statement of the AI notes, in note order.
std::string render(const LibraryMeeting& meeting, const std::vector<IndexedClaim>& claims, bool includeTranscript,
                   bool includeAttachmentText, std::string_view date, const std::optional<std::string>& yourName,
                   const std::optional<std::string>& folderName);

// The AI notes rewritten with a mark after each statement.
std::string annotatedNotes(std::string_view notes, const std::vector<IndexedClaim>& claims);

// Who spoke a passage: a named speaker, else the source label, with " (speaker uncertain)".
std::string speakerLabel(const LibraryMeeting::Passage& passage, const SpeakerRoster& roster);

}  // namespace nolt::MeetingMarkdown
