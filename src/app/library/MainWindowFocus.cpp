// The passage focus and the search-match focus of the main window.
#include "app/library/LibraryList.h"
#include "app/library/MainWindow.h"

#include <algorithm>

namespace nolt {

// Works in up to two passes. If the meeting is not selected yet, the first pass selects it and
// leaves the focus pending; selectionChanged() then calls this again, and the second pass clears
// the focus and shows the passage.
void MainWindow::applyPassageFocus() {
    const std::optional<PassageFocus> focus = services_.passageFocus.get();
    if (!focus) return;
    MainWindowState& state = services_.state;
    state.showingLibraryAsk.set(false);
    state.showingReviewedFollowUps.set(false);
    state.showingProjectHistory.set(false);
    state.showingRecordingRecovery.set(false);

    const MeetingList listed = LibraryList::sidebarMeetings(services_.store, state);
    const bool inList = std::any_of(listed.begin(), listed.end(),
                                    [&](const Meeting& meeting) { return meeting.id == focus->meetingID; });
    if (!inList) {
        // A folder or tag filter that hides the meeting is dropped, so the list can show the row
        // being opened.
        state.folderFilter.set(SidebarFolderFilter::all());
        state.tagFilter.set({});
    }
    if (!services_.store.meeting(focus->meetingID)) {
        // A focus on an unknown meeting is discarded; left pending, it would be tried again at
        // every change of selection.
        services_.passageFocus.set(std::nullopt);
        return;
    }
    if (services_.store.selectedID().get() != focus->meetingID) {
        // The selection handler comes back here with the meeting selected.
        state.search.set("");
        services_.store.select(focus->meetingID);
        return;
    }
    // Cleared once the meeting is selected, even if the passage turns out to be missing, so later
    // selections do not jump back to it.
    services_.passageFocus.set(std::nullopt);
    const Meeting* selected = services_.store.selected();
    if (focus->showsEnhancedNote && selected && !selected->enhancedNotes.empty()) {
        state.notesPane.set(MainWindowState::NotesPane::enhanced);
    }
    // A focus without a segment only opens the meeting and its notes tab.
    if (!focus->segmentID || !selected) return;
    const auto& segments = selected->transcriptSegments;
    const auto found = std::find_if(segments.begin(), segments.end(),
                                    [&](const TranscriptSegment& segment) { return segment.id == *focus->segmentID; });
    if (found == segments.end()) return;
    const TranscriptSegment passage = *found;
    state.highlightedSegmentID.set(passage.id);
    state.transcriptQuery.set(passage.text);
    // A filter on another speaker could hide the passage just looked up.
    state.speakerFilter.set(std::nullopt);
    state.showTranscript.set(true);
    state.showRawTranscript.set(false);
}

void MainWindow::focusSearchMatch() {
    MainWindowState& state = services_.state;
    const std::string query = state.search.get();
    const std::optional<UUID> selected = services_.store.selectedID().get();
    searchFocusPending_ = false;
    if (query.empty() || !selected) {
        // Removes the query an earlier match may have left in the transcript.
        state.transcriptQuery.set("");
        return;
    }
    // The search worker's answer, never scored here: the list asks for the same one, and until
    // it comes the meeting stays as it is shown.
    MeetingList listed = LibraryList::sidebarMeetings(services_.store, state);
    const std::vector<MeetingSearchResult>* results = services_.search.remembered(listed, query);
    if (!results) {
        // Set before asking, so the observer of the answers recognises the reply and calls this
        // method again.
        searchFocusPending_ = true;
        services_.search.ask(std::move(listed), query);
        return;
    }
    const auto match = std::find_if(results->begin(), results->end(),
                                    [&](const MeetingSearchResult& result) { return result.meetingID == *selected; });
    if (match == results->end()) {
        state.transcriptQuery.set("");
        return;
    }
    using Field = MeetingSearchDocument::Location::Field;
    // May be empty. For a match on "budget" in a passage, the transcript opens with "budget" as
    // its query; in rough notes, the draft tab opens and the transcript query is cleared. Without
    // a field, only the clearing happens.
    const std::optional<Field> field = match->field;
    if (field == Field::roughNotes) state.notesPane.set(MainWindowState::NotesPane::draft);
    if (field == Field::enhancedNotes) state.notesPane.set(MainWindowState::NotesPane::enhanced);
    if (field == Field::passage || field == Field::transcript) {
        state.transcriptQuery.set(query);
        state.showRawTranscript.set(false);
        state.showTranscript.set(true);
    } else {
        state.transcriptQuery.set("");
    }
}

}  // namespace nolt
