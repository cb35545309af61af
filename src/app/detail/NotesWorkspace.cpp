/*
 * Turns a meeting and the state of its window into the texts and switches of the notes column. The
 * chosen tab decides which toolbar is filled in, and the other one keeps its default, hidden
 * values. The claims are read only for the Enhanced tab with notes.
 */
#include "app/detail/NotesWorkspace.h"

#include "core/notes/EvidenceReview.h"
#include "core/text/AudioTimeText.h"
#include "core/text/Whitespace.h"

namespace nolt {

// With three claims of which two are confirmed this gives "2 of 3 confirmed" and false. Without
// claims it gives "0 of 0 confirmed" and true, since 0 equals 0.
NotesWorkspace::EvidenceSummary NotesWorkspace::evidenceSummary(const Meeting& meeting,
                                                                const std::vector<EvidenceClaim>& claims,
                                                                AvailableAudio available) {
    std::size_t confirmed = 0;
    for (const EvidenceClaim& claim : claims) {
        if (EvidenceReview::isConfirmed(claim, meeting, available)) ++confirmed;
    }
    return {std::to_string(confirmed) + " of " + std::to_string(claims.size()) + " confirmed",
            confirmed == claims.size()};
}

NotesWorkspace NotesWorkspace::of(const Meeting& meeting, const MeetingActivity& activity,
                                  MainWindowState::NotesPane pane, bool editingEnhanced, bool libraryBusy,
                                  const std::vector<EvidenceClaim>& claims, AvailableAudio available) {
    using Pane = MainWindowState::NotesPane;
    NotesWorkspace workspace;
    workspace.pane = pane;
    const bool hasNotes = !meeting.enhancedNotes.empty();
    // Without AI notes the Enhanced tab falls through with no toolbar, an empty summary and empty
    // edit texts.
    if (pane == Pane::enhanced && hasNotes) {
        workspace.showsEnhancedToolbar = true;
        workspace.rewriteEnabled = !activity.actionBlocked() && !libraryBusy;
        workspace.summary = evidenceSummary(meeting, claims, available);
        workspace.editTitle = editingEnhanced ? "Done" : "Edit";
        workspace.editHelp = editingEnhanced ? "Show the formatted note" : "Edit the note as Markdown text";
    }
    if (pane == Pane::draft) {
        workspace.showsDraftToolbar = true;
        // White space alone counts as blank, the same test insertOutline() makes before it
        // replaces the text.
        workspace.insertOutlineEnabled = Whitespace::isBlank(meeting.roughNotes);
        for (const MeetingTermNote& note : meeting.termNotes) {
            workspace.termRows.push_back({note.id, note.heardAs + " → " + note.canonical + " · after " +
                                                       AudioTimeText::clock(note.effectiveAfterSeconds)});
        }
    }
    // Needs all three: while editing, or with no AI notes, the plain editor shows instead.
    workspace.showsFormattedNotes = pane == Pane::enhanced && !editingEnhanced && hasNotes;
    workspace.placeholder =
        pane == Pane::enhanced ? "Your enhanced notes will appear here." : "Write what matters as the meeting happens…";
    if (!meeting.attachments.empty()) workspace.materialsCount = std::to_string(meeting.attachments.size());
    return workspace;
}

}  // namespace nolt
