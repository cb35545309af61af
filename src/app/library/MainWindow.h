// The main window's rules: what its detail column shows and how a meeting is opened or made,
// the one gate of long meeting operations (actionBlocked), the window's change handlers (a new
// selection resets the meeting's view state and repeats the search match and the passage
// focus; a deleted filtered folder brings back all meetings), its confirmations (deleting the
// meeting the dialog was opened for, moving a material to the Trash), the file importer, which
// sheet is up and how closing it resets its request, and the opening of passages posted by
// other windows (MainWindowFocus.cpp). The views bind to the window state and call these.
//
// The handlers are subscriptions made in the constructor, so they run on changes only, as the
// window's own; windowShown() runs the tasks of the window's first showing.
//
// Threads: the main thread only. Everything in Services must outlive the window; its tasks go
// with it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/FileQuestions.h"
#include "app/base/Subscriptions.h"
#include "app/followups/FollowUpSheets.h"
#include "app/library/CrashPromptBanner.h"
#include "app/library/DeletedMeetingListener.h"
#include "app/library/EnhancedNote.h"
#include "app/library/FeedbackOpener.h"
#include "app/library/MainWindowState.h"
#include "app/library/NoteEvidence.h"
#include "app/library/NotePlayback.h"
#include "app/library/WindowSheet.h"
#include "app/pipeline/AppModel.h"
#include "app/people/MeetingOpener.h"
#include "app/people/ProjectHistoryWindow.h"
#include "app/pipeline/PassageFocus.h"
#include "app/speakers/MeetingActionGate.h"
#include "app/store/LibrarySearchService.h"
#include "app/store/MeetingStore.h"
#include "core/async/TaskScope.h"
#include "core/calendar/CalendarEvent.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

class MainWindow final : public MeetingOpener,
                         public ProjectHistoryWindow,
                         public FollowUpSheets,
                         public MeetingActionGate {
public:
    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        AppModel& model;
        MainWindowState& state;
        LibrarySearchService& search;
        // Where the remembered recording choice is kept.
        const Defaults& recordingDefaults;
        // The pending request to open a meeting at a passage, and the event whose preparation
        // brief is asked for; both posted by other windows.
        Published<std::optional<PassageFocus>>& passageFocus;
        Published<std::optional<CalendarEvent>>& preparationEvent;
        // The saved audio and evidence of the enhanced notes, and who hears of a deleted meeting.
        NotePlayback& playback;
        NoteEvidence& evidence;
        DeletedMeetingListener& deletions;
        // Asks the person for a file or folder; none when cancelled.
        FileQuestions& panels;
        // Knows of an unclean end of the previous run; none: no crash prompt.
        DiagnosticsCenter* diagnostics = nullptr;
        // Where the crash prompt's report is sent; none: the prompt only tells.
        FeedbackOpener* feedback = nullptr;
    };

    static constexpr std::string_view importerTitle = "Add a recording";
    static constexpr std::string_view bundlePanelMessage =
        "Choose a Nolt meeting bundle folder. Import creates a separate copy.";
    static constexpr std::string_view bundlePanelButton = "Import meeting";
    static constexpr std::string_view bundleImportFailed = "Could not import meeting bundle: ";
    static constexpr std::string_view attachmentRemovalFailed = "Could not remove attachment: ";

    explicit MainWindow(Services services);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    MainWindowState& state() { return services_.state; }
    MeetingStore& store() { return services_.store; }
    AppModel& model() { return services_.model; }
    DiagnosticsCenter* diagnostics() { return services_.diagnostics; }
    LibrarySearchService& search() { return services_.search; }
    const Published<std::optional<CalendarEvent>>& preparationEvent() const { return services_.preparationEvent; }

    // --- The window -------------------------------------------------------------------------

    // The other windows' ways into a meeting: passages open through the passage focus.
    void openMeeting(const UUID& id) override;
    void openAtPassage(const UUID& meetingID, const UUID& segmentID) override;
    void openAtMoment(const UUID& meetingID, double seconds) override;
    // The sidebar and toolbar "New Meeting": a meeting with the remembered capture mode, made
    // first and selected; nothing while a backup or restore runs (refused with its message).
    void newMeeting();
    bool newMeetingEnabled() const { return !services_.store.libraryOperation().get().has_value(); }
    // True while a recording, processing, question, audio check or speaker analysis runs.
    bool actionBlocked() const override;
    // The selection the library list shows: the store's while the destination is `meeting`.
    std::optional<UUID> listSelection() const;
    // The list's selection was set by the person (none: cleared, which changes nothing).
    void listSelected(const std::optional<UUID>& id);
    // The first showing of the window: fingerprints, the notes tab and the audio route, and once
    // the library has been read, the search index.
    void windowShown();
    // The application became active again.
    void applicationActivated();

    // --- Confirmations and the importer -------------------------------------------------------

    // Opens the delete confirmation for the meeting `id`.
    void requestDelete(const UUID& id);
    // "Delete meeting": deletes the meeting the confirmation was opened for.
    void confirmDelete();
    void dismissDelete();
    // "Move to Trash" of the material waiting in `attachmentRemoval`.
    void confirmAttachmentRemoval();
    void dismissAttachmentRemoval();
    // Asks for a recording file to add to meeting `id`.
    void openImporter(const UUID& id);
    // The importer's end: the chosen file (none when cancelled), or a failure's description.
    void importerFinished(const std::optional<std::filesystem::path>& file,
                          const std::optional<std::string>& failure = std::nullopt);

    // --- Library tools ----------------------------------------------------------------------

    void importRecordings();
    void importMeetingBundle();
    // Sets the ask window's question to the search text and opens it.
    void askAboutSearch();
    // Opens the project history on the sidebar's scope, or on the one given.
    void openProjectHistory();
    void openProjectHistory(ProjectHistory::Scope scope) override;

    // --- Sheets and the alert ----------------------------------------------------------------

    // The sheet shown now: the first of the window's sheets whose request is set.
    std::optional<WindowSheet> sheet() const;
    // The scope the project history opens on.
    std::optional<ProjectHistory::Scope> projectHistoryScope() const override;
    // The sheet closed: its request is reset.
    void dismissSheet(WindowSheet sheet);
    void dismissProjectHistory() override { dismissSheet(WindowSheet::projectHistory); }
    void dismissReviewedFollowUps() override { dismissSheet(WindowSheet::reviewedFollowUps); }
    void dismissFollowUpDraft() override { dismissSheet(WindowSheet::followUpDraft); }
    void dismissAlert() { services_.model.alert.set(std::nullopt); }

    // The offer of a report after an unclean exit, at the top of the window.
    CrashPromptBanner& crashBanner() { return crashBanner_; }

    // --- The enhanced notes' actions (MainWindowNotes.cpp) --------------------------------------

    // What the note view of meeting `meetingID` knows of saved audio.
    EnhancedNote::Playback notePlayback(const UUID& meetingID) const;
    void playPassage(const TranscriptSegment& passage, const UUID& meetingID);
    // Links a played passage to the statement; a passage not played is refused.
    void confirmPassage(const EvidenceClaim& claim, const TranscriptSegment& passage, const UUID& meetingID);
    // Opens the transcript with a search for the statement, to pick another passage.
    void chooseAnotherPassage(const EvidenceClaim& claim);
    void showSource(const TranscriptSegment& passage);
    void removeConfirmation(const EvidenceClaim& claim, const UUID& meetingID);
    // Exports the passage with 2 seconds of context on each side.
    void exportClip(const TranscriptSegment& passage, const UUID& meetingID);
    NotePlayback& playback() const { return services_.playback; }

    // --- Focus (MainWindowFocus.cpp) ---------------------------------------------------------

    // Carries out the pending passage focus.
    void applyPassageFocus();
    // Opens the place where the search matched the selected meeting, once the search worker
    // has answered the search text.
    void focusSearchMatch();

private:
    void selectionChanged();
    void foldersChanged();
    void resetNotesPane();
    Task<void> runImporter(UUID meetingID);
    Task<void> runBundleImport();
    void alert(std::string text) { services_.model.alert.set(std::move(text)); }

    Services services_;
    CrashPromptBanner crashBanner_;
    Subscriptions subscriptions_;
    // The search match waits for the search worker's answer to the text.
    bool searchFocusPending_ = false;
    // Until the library's read ends, after the window's first showing.
    Subscription libraryRead_;
    TaskScope tasks_;
};

}  // namespace nolt
