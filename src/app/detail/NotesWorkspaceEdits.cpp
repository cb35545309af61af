/*
 * Applies each edit of the notes column through MeetingStore::modify, finding the meeting by its
 * identifier. Typing is the frequent edit and is saved coalesced, the others at once. Nothing is
 * held between calls, so the store's copy is the only state.
 */
#include "app/detail/NotesWorkspaceEdits.h"

#include <algorithm>

#include "core/text/Whitespace.h"
#include "core/transcript/MeetingMoments.h"

namespace nolt::NotesWorkspaceEdits {

namespace {

constexpr MeetingStore::SaveTiming now = MeetingStore::SaveTiming::immediate;

// Returns a reference into the meeting, so assigning to it changes that meeting; use it only on
// the copy modify() hands out.
std::string& field(Meeting& meeting, Note note) {
    return note == Note::rough ? meeting.roughNotes : meeting.enhancedNotes;
}

}  // namespace

std::string text(const MeetingStore& store, const UUID& meetingID, Note note) {
    const Meeting* meeting = store.meeting(meetingID);
    if (!meeting) return {};
    return note == Note::rough ? meeting->roughNotes : meeting->enhancedNotes;
}

void setText(MeetingStore& store, const UUID& meetingID, Note note, std::string_view text) {
    const Meeting* meeting = store.meeting(meetingID);
    // Setting the text already stored stops here, so it causes no save.
    if (!meeting || (note == Note::rough ? meeting->roughNotes : meeting->enhancedNotes) == text) return;
    store.modify(
        meetingID, [&](Meeting& current) { field(current, note) = std::string(text); },
        MeetingStore::SaveTiming::coalesced);
}

bool insertOutline(MeetingStore& store, const UUID& meetingID) {
    const Meeting* meeting = store.meeting(meetingID);
    // This test protects written notes: the step below replaces the whole text rather than adding
    // to it.
    if (!meeting || !Whitespace::isBlank(meeting->roughNotes)) return false;
    store.modify(
        meetingID, [](Meeting& current) { current.roughNotes = current.chosenTemplateOutline(); }, now);
    return true;
}

void removeTermNote(MeetingStore& store, const UUID& meetingID, const UUID& termNoteID) {
    store.modify(
        meetingID,
        [&](Meeting& meeting) {
            // Erases whichever notes carry the identifier; an unknown one leaves the list as it
            // was.
            std::erase_if(meeting.termNotes, [&](const MeetingTermNote& note) { return note.id == termNoteID; });
        },
        now);
}

void unpin(MeetingStore& store, const UUID& meetingID, const UUID& segmentID) {
    store.modify(
        meetingID, [&](Meeting& meeting) { std::erase(meeting.pinnedSegmentIDs, segmentID); }, now);
}

void removeMomentMarker(MeetingStore& store, const UUID& meetingID, const UUID& markerID) {
    store.modify(
        meetingID, [&](Meeting& meeting) { MeetingMoments::removeMomentMarker(meeting, markerID); }, now);
}

}  // namespace nolt::NotesWorkspaceEdits
