// The text pieces that recur in the assistant tools' answers: days and date-times in the tool
// set's time zone, one-line excerpts, passage references, one line per search hit, the tags and
// folder line, and the source texts of passages (their clock texts are AudioTimeText's).
// Free functions; any thread (a TimeZone argument must not be in use elsewhere meanwhile).
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/index/ClaimVerifier.h"
#include "core/index/LibraryIndex.h"
#include "core/text/TimeZone.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::AssistantToolText {

// "yyyy-MM-dd" in `zone`.
std::string day(Timestamp time, const TimeZone& zone);
// ISO 8601 without fraction, with the zone's offset or "Z".
std::string dateTime(Timestamp time, const TimeZone& zone);
// The text's non-blank lines, trimmed of spaces and tabs, joined by single spaces, other control
// characters folded to spaces (MarkdownText::line); cut to `max` characters plus "…" when longer.
std::string oneLine(std::string_view text, std::size_t max);
// "Mic", "System audio", "Imported", else the stored source with each word capitalised.
std::string sourceLabel(std::string_view source);
// The clock text, source label and "passage_id <ID>" of those given, joined with ", ".
std::string passageReference(std::optional<double> seconds, const std::optional<std::string>& source,
                             const std::optional<UUID>& id);
// One line for one search hit; stored text in it never breaks the line.
std::string describe(const LibraryIndex::Hit& hit);
// "Tags: [a, b]" and "Folder: <name>", joined with " · ", on one line; empty with neither.
std::string tagsAndFolderLine(const std::vector<std::string>& tags, const std::optional<std::string>& folder);

// The raw values "decision", "action", "note" and "confirmed", "unverified",
// "flagged_not_supported".
std::string_view kindText(IndexedClaim::Kind kind);
std::string_view stateText(IndexedClaim::State state);
// The statement marks of the search answers ("✓ confirmed by a person against the recording");
// an unverified statement confirmed at an assistant's request gets NoteEvidence's assistant mark.
std::string_view stateMark(IndexedClaim::State state, bool confirmedByAssistant);
// "nolt://meeting/<ID>".
std::string meetingLink(const UUID& id);

}  // namespace nolt::AssistantToolText
