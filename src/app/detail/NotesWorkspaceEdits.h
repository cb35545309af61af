// The edits of the notes column: typing into the rough or AI notes (saved coalesced, and only
// when the text differs from the stored one), filling blank rough notes with the chosen
// template's outline (saved at once), removing a term note, unpinning a passage and removing a
// waiting moment marker (each saved at once). Each reads the store's current copy by
// identifier and does nothing when the meeting is gone.
//
// Main thread (the store's).
#pragma once

#include <string>
#include <string_view>

#include "app/store/MeetingStore.h"

namespace nolt::NotesWorkspaceEdits {

enum class Note { rough, enhanced };

// The stored note's text; empty when the meeting is gone.
std::string text(const MeetingStore& store, const UUID& meetingID, Note note);
void setText(MeetingStore& store, const UUID& meetingID, Note note, std::string_view text);
// True when the outline went in (the rough notes were blank).
bool insertOutline(MeetingStore& store, const UUID& meetingID);
void removeTermNote(MeetingStore& store, const UUID& meetingID, const UUID& termNoteID);
void unpin(MeetingStore& store, const UUID& meetingID, const UUID& segmentID);
void removeMomentMarker(MeetingStore& store, const UUID& meetingID, const UUID& markerID);

}  // namespace nolt::NotesWorkspaceEdits
