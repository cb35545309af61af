/*
 * Turns changes of the shared window state, the meeting store and the search service into the main
 * window's behaviour. The constructor subscribes to those values, so a view or another window
 * often acts by setting a value, and the handler here carries it out. Dialogs and sheets work as
 * requests: a flag or target is set to open one and reset to close it. Where a request has both a
 * target and a flag, the target is set first, because the flag's observer reads it. File questions
 * run as coroutines in the window's task scope, and failures of the store end in the model's
 * alert.
 */
#include "app/library/MainWindow.h"

#include "app/audioimport/ImportFileTypes.h"
#include "app/library/LibraryList.h"
#include "app/pipeline/MeetingLinks.h"
#include "app/pipeline/RecordingChoice.h"
#include "core/storage/StorageError.h"

namespace nolt {

MainWindow::MainWindow(Services services)
    : services_(services), crashBanner_(services.diagnostics, services.model, services.feedback),
      tasks_(services.loop) {
    MainWindowState& state = services_.state;
    subscriptions_ += services_.store.selectedID().observe([this] { selectionChanged(); });
    subscriptions_ += services_.store.folders().observe([this] { foldersChanged(); });
    // Runs for a cleared focus too, which applyPassageFocus() causes itself when it finishes; that
    // call finds no focus and returns at once.
    subscriptions_ += services_.passageFocus.observe([this](const std::optional<PassageFocus>& focus) {
        if (focus) services_.state.destination.set(MainWindowState::LibraryDestination::meeting);
        applyPassageFocus();
    });
    subscriptions_ += state.search.observe([this] { focusSearchMatch(); });
    subscriptions_ += services_.search.answers().observe([this] {
        // Only an answer that focusSearchMatch() is waiting for may move the view. Acting on
        // others would reset the transcript query and the notes tab while the person is reading.
        if (searchFocusPending_) focusSearchMatch();
    });
    // The importer opened by its flag (the detail pane's "Import audio…" sets the target and the
    // flag) asks for the file.
    subscriptions_ += state.showingImporter.observe([this](bool shown) {
        // The flag alone opens no panel: without a target there is no meeting to add the recording
        // to.
        const std::optional<UUID> target = services_.state.importTargetID.get();
        if (shown && target) tasks_.spawn(runImporter(*target));
    });
    // A confirmation opened by setting its flag alone is for the meeting selected then.
    subscriptions_ += state.showDelete.observe([this](bool shown) {
        MainWindowState& window = services_.state;
        // A target already set by requestDelete() is kept, so the dialog can be for a meeting
        // other than the selected one.
        if (shown && !window.deleteTargetID.get()) window.deleteTargetID.set(services_.store.selectedID().get());
        // Closing drops the target, so the next opening by flag alone takes the selection of that
        // time and not the previous meeting.
        if (!shown) window.deleteTargetID.set(std::nullopt);
    });
}

// --- The window ---------------------------------------------------------------------------------

void MainWindow::openMeeting(const UUID& id) {
    services_.store.select(id);
    // Needed even though selectionChanged() also sets the destination: that handler runs on
    // changes only, so reopening the meeting already selected from another destination would
    // otherwise show nothing.
    services_.state.destination.set(MainWindowState::LibraryDestination::meeting);
}

void MainWindow::openAtPassage(const UUID& meetingID, const UUID& segmentID) {
    // Selecting before posting the focus lets applyPassageFocus() find the meeting already
    // selected and go straight to the passage. Its other path, for a meeting not yet selected,
    // clears the search text first.
    openMeeting(meetingID);
    services_.passageFocus.set(PassageFocus{.meetingID = meetingID, .segmentID = segmentID, .showsEnhancedNote = true});
}

void MainWindow::openAtMoment(const UUID& meetingID, double seconds) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    // An unknown meeting leaves selection, destination and focus as they are. The record is needed
    // here because the moment in seconds is translated to a passage of its transcript.
    if (!meeting) return;
    openMeeting(meetingID);
    services_.passageFocus.set(PassageFocus{
        .meetingID = meetingID, .segmentID = MeetingLinks::passageAt(*meeting, seconds), .showsEnhancedNote = true});
}

void MainWindow::newMeeting() {
    if (services_.model.refuseWhileLibraryBusy(LibraryBusyAction::createMeeting)) return;
    const std::optional<RecordingChoice> choice = RecordingChoiceStore::load(services_.recordingDefaults);
    // With no remembered choice the meeting is made for this computer's audio. The window does not
    // open it here: creating it selects it, and selectionChanged() then brings it into view.
    services_.store.create(choice ? choice->mode : MeetingCaptureMode::thisComputer);
}

bool MainWindow::actionBlocked() const { return services_.model.activity().actionBlocked(); }

std::optional<UUID> MainWindow::listSelection() const {
    // The store keeps its selection while another destination is shown, but the list shows none.
    if (services_.state.destination.get() != MainWindowState::LibraryDestination::meeting) return std::nullopt;
    return services_.store.selectedID().get();
}

void MainWindow::listSelected(const std::optional<UUID>& id) {
    if (id) openMeeting(*id);
}

void MainWindow::windowShown() {
    tasks_.spawn([this]() -> Task<void> { co_await services_.model.fingerprintAllAudio(); });
    // The first sync takes every meeting the library's own read decoded, instead of reading its
    // file again: it waits for that read, which the window usually comes before.
    if (services_.store.loading().get()) {
        // Waits for the end of the read, and starts the search index from there. Kept in its own
        // member and not in subscriptions_, so it can be dropped alone.
        libraryRead_ = services_.store.loading().observe([this](bool loading) {
            if (loading) return;
            services_.search.start();
            // Ends the wait after one use; a later load would otherwise start the search again.
            libraryRead_ = Subscription();
        });
    } else {
        services_.search.start();
    }
    // The selection handler runs on changes only, so a meeting selected before the first showing
    // gets its notes tab here.
    resetNotesPane();
    services_.model.refreshAudioRoute();
}

void MainWindow::applicationActivated() { services_.model.refreshAudioRoute(); }

void MainWindow::resetNotesPane() {
    const Meeting* selected = services_.store.selected();
    // No selection counts like a meeting without enhanced notes: both show the draft.
    services_.state.notesPane.set(selected && !selected->enhancedNotes.empty() ? MainWindowState::NotesPane::enhanced
                                                                               : MainWindowState::NotesPane::draft);
}

void MainWindow::selectionChanged() {
    MainWindowState& state = services_.state;
    // The selection a load makes keeps the window where it opened; a meeting made or opened
    // while the library loads is shown.
    if (services_.store.selectedID().get() && !services_.store.selectingLoaded()) {
        state.destination.set(MainWindowState::LibraryDestination::meeting);
    }
    // The resets come before the two focus calls at the end, which may choose another notes tab or
    // highlight a passage; run afterwards, the resets would undo that.
    resetNotesPane();
    state.selectedEvidenceClaimKey.set(std::nullopt);
    state.selectedNoteClaimKey.set(std::nullopt);
    state.highlightedSegmentID.set(std::nullopt);
    state.editingEnhanced.set(false);
    state.recapCopiedID.set(std::nullopt);
    services_.playback.forgetPlayedPassages();
    focusSearchMatch();
    // Comes after the search match because both write the transcript query. For a pending passage,
    // the passage's text must replace what the search left there.
    applyPassageFocus();
}

void MainWindow::foldersChanged() {
    const SidebarFolderFilter& filter = services_.state.folderFilter.get();
    // Only a filter on one particular folder can be left pointing at nothing; the other kinds stay
    // as they are.
    if (filter.kind != SidebarFolderFilter::Kind::folder || !filter.folderID) return;
    if (!services_.store.folders().get().folder(*filter.folderID)) {
        services_.state.folderFilter.set(SidebarFolderFilter::all());
    }
}

// --- Confirmations and the importer ---------------------------------------------------------------

void MainWindow::requestDelete(const UUID& id) {
    // Set before the flag, whose observer would otherwise fill in the selected meeting.
    services_.state.deleteTargetID.set(id);
    services_.state.showDelete.set(true);
}

void MainWindow::confirmDelete() {
    MainWindowState& state = services_.state;
    // Copied before the dialog closes, because the observer of showDelete clears deleteTargetID as
    // soon as the flag goes down.
    const std::optional<UUID> target = state.deleteTargetID.get();
    state.showDelete.set(false);
    if (!target) return;
    const Meeting* meeting = services_.store.meeting(*target);
    // The meeting may have gone while the dialog was open; then there is nothing to delete and no
    // alert.
    if (!meeting) return;
    // Kept apart from the record, since the listener is told the ID after the store has removed
    // the meeting.
    const UUID id = meeting->id;
    if (std::expected<void, StorageError> deleted = services_.store.remove(id); !deleted) {
        alert(deleted.error().message());
        // The listener hears of completed deletions only, so a failed one must leave before the
        // call below.
        return;
    }
    services_.deletions.meetingDeleted(id);
}

void MainWindow::dismissDelete() { services_.state.showDelete.set(false); }

void MainWindow::confirmAttachmentRemoval() {
    MainWindowState& state = services_.state;
    if (const std::optional<MainWindowState::AttachmentRemoval> removal = state.attachmentRemoval.get()) {
        if (auto removed = services_.store.removeAttachment(removal->attachmentID, removal->meetingID); !removed) {
            alert(std::string(attachmentRemovalFailed) + removed.error().message());
        }
    }
    // Reset after success and failure alike: the dialog closes either way, and a failure is told
    // by the alert.
    state.attachmentRemoval.set(std::nullopt);
}

void MainWindow::dismissAttachmentRemoval() { services_.state.attachmentRemoval.set(std::nullopt); }

void MainWindow::openImporter(const UUID& id) {
    // The observer of showingImporter reads this target when the flag goes up, so the order
    // matters.
    services_.state.importTargetID.set(id);
    services_.state.showingImporter.set(true);
}

// Takes the ID by value, because the coroutine goes on after the caller's reference may have
// ended.
Task<void> MainWindow::runImporter(UUID meetingID) {
    FilePanelRequest request{.kind = FilePanelRequest::Kind::openFile,
                             .title = std::string(importerTitle),
                             .nameFilters = {ImportFileTypes::panelFilter()},
                             .purpose = "importAudio"};
    const std::optional<std::filesystem::path> file = co_await services_.panels.choose(std::move(request));
    // The target was captured when the importer opened; a later one replaces it.
    if (services_.state.importTargetID.get() != meetingID) co_return;
    importerFinished(file);
}

void MainWindow::importerFinished(const std::optional<std::filesystem::path>& file,
                                  const std::optional<std::string>& failure) {
    MainWindowState& state = services_.state;
    const std::optional<UUID> target = state.importTargetID.get();
    // A cancelled panel brings no file: nothing is imported, yet the request is still cleared
    // below so that the importer can be opened again.
    if (file && target) {
        services_.model.imports.importAudio(*file, *target);
    }
    if (failure) alert(*failure);
    state.importTargetID.set(std::nullopt);
    state.showingImporter.set(false);
}

// --- Library tools --------------------------------------------------------------------------------

void MainWindow::importRecordings() { services_.model.imports.chooseAndImport(); }

void MainWindow::importMeetingBundle() {
    tasks_.spawn([this]() -> Task<void> { return runBundleImport(); });
}

Task<void> MainWindow::runBundleImport() {
    FilePanelRequest request{.kind = FilePanelRequest::Kind::chooseFolder,
                             .message = std::string(bundlePanelMessage),
                             .acceptLabel = std::string(bundlePanelButton),
                             .purpose = "meetingBundle"};
    const std::optional<std::filesystem::path> folder = co_await services_.panels.choose(std::move(request));
    // Cancelling ends quietly; only a folder that was chosen and could not be imported raises the
    // alert.
    if (!folder) co_return;
    std::expected<Meeting, MeetingArchive::ArchiveError> imported = services_.store.importArchive(*folder);
    if (!imported) alert(std::string(bundleImportFailed) + imported.error().message());
}

void MainWindow::askAboutSearch() {
    // The question is filled in before the flag, so it is already there when the sheet opens.
    services_.state.libraryAskQuestion.set(services_.state.search.get());
    services_.state.showingLibraryAsk.set(true);
}

void MainWindow::openProjectHistory() {
    // Clears any scope given earlier, which makes projectHistoryScope() fall back to the sidebar's
    // filters.
    services_.state.projectHistoryScope.set(std::nullopt);
    services_.state.showingProjectHistory.set(true);
}

void MainWindow::openProjectHistory(ProjectHistory::Scope scope) {
    services_.state.projectHistoryScope.set(std::move(scope));
    services_.state.showingProjectHistory.set(true);
}

// --- Sheets ---------------------------------------------------------------------------------------

std::optional<WindowSheet> MainWindow::sheet() const {
    const MainWindowState& state = services_.state;
    // The order of WindowSheets::all is the priority when several requests are set. The others
    // stay set, so closing the first with dismissSheet() lets the next one appear.
    for (WindowSheet sheet : WindowSheets::all) {
        bool shown = false;
        switch (sheet) {
            case WindowSheet::comparison: shown = state.showComparison.get(); break;
            case WindowSheet::claimReview: shown = state.showingClaimReview.get(); break;
            case WindowSheet::noteRewrite: shown = state.rewriteMeetingID.get().has_value(); break;
            case WindowSheet::meetingQuestions: shown = state.showQuestions.get(); break;
            case WindowSheet::followUpDraft: shown = state.showFollowUp.get(); break;
            case WindowSheet::granolaImport: shown = state.showingGranolaImport.get(); break;
            case WindowSheet::preparation: shown = services_.preparationEvent.get().has_value(); break;
            case WindowSheet::passageRepair: shown = state.repairSegmentID.get().has_value(); break;
            case WindowSheet::storyChapters: shown = state.chapterMeetingID.get().has_value(); break;
            case WindowSheet::attachmentDetails: shown = state.editingAttachment.get().has_value(); break;
            case WindowSheet::termNote: shown = state.showTermNote.get(); break;
            case WindowSheet::recordingSetup: shown = services_.model.showingRecordingSetup.get(); break;
            case WindowSheet::libraryAsk: shown = state.showingLibraryAsk.get(); break;
            case WindowSheet::projectHistory: shown = state.showingProjectHistory.get(); break;
            case WindowSheet::reviewedFollowUps: shown = state.showingReviewedFollowUps.get(); break;
            case WindowSheet::recordingRecovery: shown = state.showingRecordingRecovery.get(); break;
        }
        if (shown) return sheet;
    }
    return std::nullopt;
}

std::optional<ProjectHistory::Scope> MainWindow::projectHistoryScope() const {
    const MainWindowState& state = services_.state;
    // A scope given explicitly wins over the sidebar, then a folder filter, then a single tag.
    // With a folder and one tag both chosen, the history opens on the folder.
    if (state.projectHistoryScope.get()) return state.projectHistoryScope.get();
    const SidebarFolderFilter& filter = state.folderFilter.get();
    if (filter.kind == SidebarFolderFilter::Kind::folder && filter.folderID) {
        return ProjectHistory::Scope{ProjectHistory::Scope::Folder{*filter.folderID}};
    }
    // A scope holds one tag, so two or more chosen tags give no scope, just like none.
    if (state.tagFilter.get().size() == 1) {
        return ProjectHistory::Scope{ProjectHistory::Scope::Tag{*state.tagFilter.get().begin()}};
    }
    return std::nullopt;
}

// The counterpart of sheet(): each case must reset the same value that sheet() tests, or the
// closed sheet would be reported as shown again.
void MainWindow::dismissSheet(WindowSheet sheet) {
    MainWindowState& state = services_.state;
    switch (sheet) {
        case WindowSheet::comparison: state.showComparison.set(false); break;
        case WindowSheet::claimReview: state.showingClaimReview.set(false); break;
        case WindowSheet::noteRewrite: state.rewriteMeetingID.set(std::nullopt); break;
        case WindowSheet::meetingQuestions: state.showQuestions.set(false); break;
        case WindowSheet::followUpDraft: state.showFollowUp.set(false); break;
        case WindowSheet::granolaImport: state.showingGranolaImport.set(false); break;
        case WindowSheet::preparation: services_.preparationEvent.set(std::nullopt); break;
        case WindowSheet::passageRepair: state.repairSegmentID.set(std::nullopt); break;
        case WindowSheet::storyChapters: state.chapterMeetingID.set(std::nullopt); break;
        case WindowSheet::attachmentDetails: state.editingAttachment.set(std::nullopt); break;
        case WindowSheet::termNote: state.showTermNote.set(false); break;
        case WindowSheet::recordingSetup: services_.model.showingRecordingSetup.set(false); break;
        case WindowSheet::libraryAsk: state.showingLibraryAsk.set(false); break;
        case WindowSheet::projectHistory:
            state.showingProjectHistory.set(false);
            // The scope belongs to one opening and goes with it.
            state.projectHistoryScope.set(std::nullopt);
            break;
        case WindowSheet::reviewedFollowUps: state.showingReviewedFollowUps.set(false); break;
        case WindowSheet::recordingRecovery: state.showingRecordingRecovery.set(false); break;
    }
}

}  // namespace nolt
