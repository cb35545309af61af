// Per-field change stamps: the meeting store stamps every accepted edit of a meeting against
// the version it replaces, so that edits made on several machines can be merged field by field
// and record by record later. `hasSameContent` tells whether an edit changed the synced content
// at all; `recordChanges` stamps the edited meeting: who and when, which user-edited fields
// changed, and a record tombstone for every record that left one of the watched lists.
// Tombstones are only ever added. Pure functions of meeting values; any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/model/Meeting.h"

#include <string_view>

namespace nolt::MeetingChanges {

// Whether `a` and `b` are equal in every stored field (change stamps, tombstones, unknown keys
// and unreadable records included), apart from the device-local `state` and `error`.
bool hasSameContent(const Meeting& a, const Meeting& b);

// Stamps `edited` against `previous`, the stored version it replaces: `modifiedAt` and
// `modifiedBy` always; `fieldModifiedAt[key]` = `at` for each changed stamped field ("title",
// "titleSuggestion", "template", "noteTemplate", "roughNotes", "enhancedNotes",
// "transcriptEdits", "tags", "folderID", "storyChapters", "followUpDetails"); then the
// tombstones of `previous` that `edited` lacks, in their order; then one new tombstone (kind,
// id, `at`, `deviceID`) per record of a watched list of `previous` whose identifier is gone from
// the same list of `edited` and has no tombstone yet, list by list in the order "followUp",
// "storyChapter", "attachment", "question", "evidenceLink", "transcriptionRecord",
// "speakerAnalysis", "benchmark", "audio", "speaker", "attendee".
void recordChanges(Meeting& edited, const Meeting& previous, std::string_view deviceID, Timestamp at);

}  // namespace nolt::MeetingChanges
