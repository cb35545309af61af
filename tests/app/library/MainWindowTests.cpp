/*
 * Drives the main window through its own methods and through the flags other parts of the
 * interface set, then reads the result from the store, the window state, the model and the fakes.
 * Raising a flag is enough to start an action, because the window follows the published state.
 * Several actions remember the meeting they were opened for, and the tests change the selection
 * midway to show it. File panels are answered through the event loop, so tests that use one run
 * the loop before they check anything.
 */
#include "app/library/LibraryFixture.h"

#include "app/library/LibraryList.h"
#include "app/store/LibraryActivity.h"
#include "support/HeldWorkers.h"
#include "support/app/FakePersonPrompts.h"

namespace nolt::test {
namespace {

using Destination = MainWindowState::LibraryDestination;
using NotesPane = MainWindowState::NotesPane;

class MainWindowTest : public LibraryFixture {};

TEST_F(MainWindowTest, DeleteActsOnTheMeetingItWasOpenedForNotOnTheSelection) {
    const UUID opened = add("Opened for", 10);
    const UUID other = add("Selected later", 20);
    window->openMeeting(opened);
    // The target is fixed here, so the later selection cannot redirect the deletion.
    window->requestDelete(opened);
    // A deep link or a passage focus changes the selection while the dialog is up.
    window->openMeeting(other);
    window->confirmDelete();
    EXPECT_EQ(store->meeting(opened), nullptr);
    ASSERT_NE(store->meeting(other), nullptr);
    // The recorder holds exactly the one id, so the other meeting was not reported as deleted
    // either.
    EXPECT_EQ(deletions.deleted, std::vector<UUID>{opened});
    EXPECT_FALSE(state.showDelete.get());
    EXPECT_EQ(state.deleteTargetID.get(), std::nullopt);
}

TEST_F(MainWindowTest, ADeleteOpenedByItsFlagIsForTheMeetingSelectedThen) {
    const UUID first = add("First", 10);
    const UUID second = add("Second", 20);
    window->openMeeting(first);
    // Raising the flag names no meeting, so the window has to note the current selection at this
    // moment. Taking it at confirmation would delete "Second".
    state.showDelete.set(true);
    window->openMeeting(second);
    window->confirmDelete();
    EXPECT_EQ(store->meeting(first), nullptr);
    EXPECT_NE(store->meeting(second), nullptr);
}

TEST_F(MainWindowTest, DeleteWithoutAMeetingDoesNothingAndAFailureKeepsTheMeeting) {
    add("Kept", 10);
    state.showDelete.set(true);  // nothing selected
    window->confirmDelete();
    EXPECT_EQ(store->meetings().get().size(), 1u);
    EXPECT_TRUE(deletions.deleted.empty());

    const UUID id = store->meetings().get().front().id;
    // Removing an entry needs write permission on its parent directory, so the deletion fails
    // while the folder is read-only.
    std::filesystem::permissions(root / "meetings",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    window->requestDelete(id);
    window->confirmDelete();
    // Write access comes back before the checks, since anything that clears or writes this folder
    // afterwards needs it.
    std::filesystem::permissions(root / "meetings", std::filesystem::perms::owner_all);
    // Root is not bound by permission bits, so the removal can succeed there and the checks would
    // not hold.
    if (::geteuid() != 0) {
        EXPECT_NE(store->meeting(id), nullptr);
        EXPECT_TRUE(model->alert.get().has_value());
        // A deletion is reported only once it has worked.
        EXPECT_TRUE(deletions.deleted.empty());
    }
}

TEST_F(MainWindowTest, NewMeetingIsACallOnThisComputerSelectedAndShownWithoutRecording) {
    // Starting on the home screen makes the switch to the meeting visible.
    state.destination.set(Destination::home);
    window->newMeeting();
    ASSERT_EQ(store->meetings().get().size(), 1u);
    const Meeting& made = store->meetings().get().front();
    EXPECT_EQ(made.captureMode, MeetingCaptureMode::thisComputer);
    EXPECT_EQ(store->selectedID().get(), made.id);
    EXPECT_EQ(state.destination.get(), Destination::meeting);
    // No meeting is active, so creating one did not start a recording.
    EXPECT_EQ(model->activeID.get(), std::nullopt);
}

TEST_F(MainWindowTest, TheSelectionALoadMakesKeepsTheWindowWhereItOpened) {
    Meeting onDisk{Timestamp(10)};
    // Written straight to disk, so the store learns of it from the reload and selects it itself.
    MeetingFileWriter(root).write(onDisk);
    state.destination.set(Destination::home);
    run(store->reload());
    EXPECT_EQ(store->selectedID().get(), onDisk.id);
    // A selection made by loading does not count as the person opening a meeting.
    EXPECT_EQ(state.destination.get(), Destination::home);
    // The selection is cleared first, so that choosing the same meeting again is a real change,
    // and this one does open it.
    store->select(std::nullopt);
    store->select(onDisk.id);
    EXPECT_EQ(state.destination.get(), Destination::meeting);
}

TEST_F(MainWindowTest, AMeetingMadeWhileTheLibraryLoadsIsShown) {
    MeetingFileWriter(root).write(Meeting{Timestamp(10)});
    state.destination.set(Destination::home);
    bool loaded = false;
    TaskScope scope(loop);
    // The store's worker waits until the meeting is made, so the load is still running then.
    HeldWorkers held(services.workers);
    scope.spawn(markDone(store->reload(), loaded));
    settle([&] { return store->loading().get(); });
    // Stops the test if the load is already over, as the overlap it is about would not happen.
    ASSERT_FALSE(loaded);
    window->newMeeting();
    EXPECT_EQ(state.destination.get(), Destination::meeting);
    held.release();
    settle([&] { return loaded; });
    // The finished load brings in the older meeting from disk, and must not lead the window away
    // from the new one.
    EXPECT_EQ(state.destination.get(), Destination::meeting);
}

TEST_F(MainWindowTest, NewMeetingIsRefusedWhileABackupRuns) {
    FakePersonPrompts personPrompts;
    // Installed before the attempt, so the refusal lands in the fake where its text can be read.
    model->personPrompts.set(personPrompts);
    store->setLibraryOperation(LibraryActivity::Operation::backup);
    EXPECT_FALSE(window->newMeetingEnabled());
    // Calls the method although it is reported as disabled: the refusal has to be in the method
    // too, not just in the state of a button.
    window->newMeeting();
    EXPECT_TRUE(store->meetings().get().empty());
    ASSERT_EQ(personPrompts.libraryBusy.size(), 1u);
    EXPECT_EQ(personPrompts.libraryBusy[0],
              "Nolt is backing up your library. Wait for the backup to finish or cancel it, then create the "
              "meeting.");
    store->setLibraryOperation(std::nullopt);
    // The block ends with the operation and needs no other reset.
    EXPECT_TRUE(window->newMeetingEnabled());
}

TEST_F(MainWindowTest, ActionBlockedHoldsWhileAnyLongOperationRuns) {
    const UUID id = add("Busy", 1);
    EXPECT_FALSE(window->actionBlocked());
    struct Case {
        const char* field;
        std::function<void(bool)> set;
    };
    // Each entry switches one long operation on or off through its own field, and its name goes
    // into the failure message.
    std::vector<Case> cases = {
        {"activeID", [&](bool on) { model->activeID.set(on ? std::optional(id) : std::nullopt); }},
        {"busyID", [&](bool on) { model->busyID.set(on ? std::optional(id) : std::nullopt); }},
        {"startingID", [&](bool on) { model->startingID.set(on ? std::optional(id) : std::nullopt); }},
        {"stoppingID", [&](bool on) { model->stoppingID.set(on ? std::optional(id) : std::nullopt); }},
        {"askingID", [&](bool on) { model->askingID.set(on ? std::optional(id) : std::nullopt); }},
        {"diagnosticRunning", [&](bool on) { model->diagnosticRunning.set(on); }},
        {"speakerAnalysisID", [&](bool on) { model->speakerAnalysisID.set(on ? std::optional(id) : std::nullopt); }},
    };
    for (const Case& c : cases) {
        c.set(true);
        EXPECT_TRUE(window->actionBlocked()) << c.field;
        // The first tool of the list is disabled by the same gate.
        EXPECT_FALSE(LibraryList::toolItems(window->actionBlocked())[0].enabled) << c.field;
        c.set(false);
        // Checked after each case, so a field left on cannot make the next one pass.
        EXPECT_FALSE(window->actionBlocked()) << c.field;
    }
    // A backup does not set the gate.
    store->setLibraryOperation(LibraryActivity::Operation::backup);
    EXPECT_FALSE(window->actionBlocked());
}

TEST_F(MainWindowTest, ASelectionChangeResetsTheMeetingsViewStateAndPicksTheNotesTab) {
    const UUID withNotes = add("With notes", 1, [](Meeting& m) { m.enhancedNotes = "## Decisions\n- Ship it."; });
    const UUID without = add("Without", 2);
    state.destination.set(Destination::home);
    // Selecting through the store, without the window, still moves the destination. The meeting
    // has enhanced notes, so their pane is chosen.
    store->select(withNotes);
    EXPECT_EQ(state.destination.get(), Destination::meeting);
    EXPECT_EQ(state.notesPane.get(), NotesPane::enhanced);
    // Sets view state that belongs to the first meeting, to see what survives the next selection.
    state.selectedNoteClaimKey.set("decision|ship it.|0");
    state.editingEnhanced.set(true);
    state.showComparison.set(true);
    state.search.set("");
    store->select(without);
    // Without enhanced notes the draft pane is the one to show.
    EXPECT_EQ(state.notesPane.get(), NotesPane::draft);
    EXPECT_EQ(state.selectedNoteClaimKey.get(), std::nullopt);
    EXPECT_FALSE(state.editingEnhanced.get());
    EXPECT_TRUE(state.showComparison.get());  // sheet flags stay
    // One for each of the two selections above.
    EXPECT_EQ(playback.forgotten, 2);
}

TEST_F(MainWindowTest, TheListShowsTheSelectionOnlyOnTheMeetingDestination) {
    const UUID id = add("Listed", 1);
    window->openMeeting(id);
    EXPECT_EQ(window->listSelection(), id);
    state.destination.set(Destination::home);
    // Only the list's highlight goes away; the store keeps its selection, as the end of the test
    // shows.
    EXPECT_EQ(window->listSelection(), std::nullopt);
    // Clicking the still-selected meeting's row on the home screen opens it again.
    window->listSelected(id);
    EXPECT_EQ(state.destination.get(), Destination::meeting);
    // Clearing the list's selection keeps the destination and the store's selection.
    window->listSelected(std::nullopt);
    EXPECT_EQ(store->selectedID().get(), id);
    EXPECT_EQ(state.destination.get(), Destination::meeting);
}

TEST_F(MainWindowTest, DeletingTheFilteredFolderBringsBackAllMeetings) {
    const std::optional<MeetingFolder> folder = store->createFolder("Design");
    ASSERT_TRUE(folder);
    const std::optional<MeetingFolder> other = store->createFolder("Sales");
    state.folderFilter.set(SidebarFolderFilter::folder(other->id));
    // Deleting a folder that is not the filter leaves the filter alone.
    store->deleteFolder(folder->id);
    EXPECT_EQ(state.folderFilter.get(), SidebarFolderFilter::folder(other->id));
    store->deleteFolder(other->id);
    // A filter on a deleted folder would match nothing, so it falls back to all meetings.
    EXPECT_EQ(state.folderFilter.get(), SidebarFolderFilter::all());
}

TEST_F(MainWindowTest, SheetsShowOneAtATimeInTheirOrderAndClosingResetsTheirRequest) {
    EXPECT_EQ(window->sheet(), std::nullopt);
    // Recovery is requested first, yet comparison shows first: the order is fixed and does not
    // depend on which flag was raised earlier.
    state.showingRecordingRecovery.set(true);
    state.showComparison.set(true);
    EXPECT_EQ(window->sheet(), WindowSheet::comparison);
    // Closing a sheet clears its own request, which lets the one waiting behind it appear.
    window->dismissSheet(WindowSheet::comparison);
    EXPECT_FALSE(state.showComparison.get());
    EXPECT_EQ(window->sheet(), WindowSheet::recordingRecovery);
    window->dismissSheet(WindowSheet::recordingRecovery);
    // This request lives in the model, not in the window state, and closing has to reset it there.
    model->showingRecordingSetup.set(true);
    EXPECT_EQ(window->sheet(), WindowSheet::recordingSetup);
    window->dismissSheet(WindowSheet::recordingSetup);
    EXPECT_FALSE(model->showingRecordingSetup.get());
    // The chapters sheet is opened by a meeting id and has no flag, so closing clears the id.
    state.chapterMeetingID.set(UUID::random());
    EXPECT_EQ(window->sheet(), WindowSheet::storyChapters);
    window->dismissSheet(WindowSheet::storyChapters);
    EXPECT_EQ(state.chapterMeetingID.get(), std::nullopt);
    EXPECT_EQ(window->sheet(), std::nullopt);
}

TEST_F(MainWindowTest, TheProjectHistoryOpensOnTheSidebarsFolderOrSingleTag) {
    const std::optional<MeetingFolder> folder = store->createFolder("Roadmap");
    state.folderFilter.set(SidebarFolderFilter::folder(folder->id));
    window->openProjectHistory();
    EXPECT_EQ(window->sheet(), WindowSheet::projectHistory);
    EXPECT_EQ(window->projectHistoryScope(), ProjectHistory::Scope{ProjectHistory::Scope::Folder{folder->id}});
    // Unfiled is not a folder to open on, so the single tag decides.
    state.folderFilter.set(SidebarFolderFilter::unfiled());
    state.tagFilter.set({"launch"});
    EXPECT_EQ(window->projectHistoryScope(), ProjectHistory::Scope{ProjectHistory::Scope::Tag{"launch"}});
    state.tagFilter.set({"launch", "design"});
    // With two tags there is no single scope to pick, so none is given.
    EXPECT_EQ(window->projectHistoryScope(), std::nullopt);
    // A scope set by the caller wins, and closing the sheet forgets it.
    state.projectHistoryScope.set(ProjectHistory::Scope{ProjectHistory::Scope::Tag{"people"}});
    // The two tags are still set here, so the scope comes from the caller alone.
    EXPECT_EQ(window->projectHistoryScope(), ProjectHistory::Scope{ProjectHistory::Scope::Tag{"people"}});
    window->dismissSheet(WindowSheet::projectHistory);
    EXPECT_EQ(state.projectHistoryScope.get(), std::nullopt);
    EXPECT_FALSE(state.showingProjectHistory.get());
}

TEST_F(MainWindowTest, TheImporterAddsTheFileToTheMeetingItWasOpenedFor) {
    const UUID target = add("Target", 1);
    const UUID other = add("Other", 2);
    // The panel's answer is set up before the panel opens.
    panelAnswer = scratch / "call.m4a";
    window->openMeeting(target);
    window->openImporter(target);
    // The selection moves while the panel is still waiting for the loop. The file must go to the
    // meeting passed to openImporter.
    window->openMeeting(other);
    loop.runUntilIdle();
    ASSERT_EQ(imported().size(), 1u);
    EXPECT_EQ(imported()[0].first, scratch / "call.m4a");
    EXPECT_EQ(imported()[0].second, target);
    // Target and flag are both cleared, so a later import cannot inherit this meeting.
    EXPECT_EQ(state.importTargetID.get(), std::nullopt);
    EXPECT_FALSE(state.showingImporter.get());

    // No answer stands for a cancelled panel: no job is added, and the target is still cleared.
    panelAnswer.reset();
    window->openImporter(target);
    loop.runUntilIdle();
    EXPECT_EQ(imported().size(), 1u);
    EXPECT_EQ(state.importTargetID.get(), std::nullopt);
}

TEST_F(MainWindowTest, TheDetailPanesImportAudioAsksForTheFileAndAddsIt) {
    const UUID target = add("Target", 1);
    panelAnswer = scratch / "call.m4a";
    // The target is set ahead of the flag, so it is in place when the flag asks for a file. No
    // window method is called here.
    state.importTargetID.set(target);
    state.showingImporter.set(true);
    loop.runUntilIdle();
    // One raised flag opens one panel.
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].title, MainWindow::importerTitle);
    ASSERT_EQ(imported().size(), 1u);
    EXPECT_EQ(imported()[0].second, target);
    EXPECT_FALSE(state.showingImporter.get());
}

TEST_F(MainWindowTest, AFailedMaterialRemovalIsReportedAndTheConfirmationCloses) {
    const UUID id = add("Materials", 1);
    // The meeting has no attachments and the id is random, so the removal has to fail.
    state.attachmentRemoval.set(MainWindowState::AttachmentRemoval{id, UUID::random(), "slides.pdf"});
    window->confirmAttachmentRemoval();
    ASSERT_TRUE(model->alert.get());
    // Only the fixed start is compared, as the rest carries the underlying error.
    EXPECT_TRUE(model->alert.get()->starts_with("Could not remove attachment: "));
    // The confirmation closes on failure too, leaving the alert as the one thing to dismiss.
    EXPECT_EQ(state.attachmentRemoval.get(), std::nullopt);
    window->dismissAlert();
    EXPECT_EQ(model->alert.get(), std::nullopt);
}

TEST_F(MainWindowTest, AMeetingBundleThatFailsToImportSaysWhy) {
    panelAnswer = scratch / "not-a-bundle";
    // The folder exists but is empty, so choosing it works and reading it as a bundle fails.
    std::filesystem::create_directories(*panelAnswer);
    window->importMeetingBundle();
    loop.runUntilIdle();
    ASSERT_EQ(panels.size(), 1u);
    // A bundle is a folder, so the panel asks for one and not for a file.
    EXPECT_EQ(panels[0].kind, FilePanelRequest::Kind::chooseFolder);
    EXPECT_EQ(panels[0].message, "Choose a Nolt meeting bundle folder. Import creates a separate copy.");
    EXPECT_EQ(panels[0].acceptLabel, "Import meeting");
    ASSERT_TRUE(model->alert.get());
    EXPECT_TRUE(model->alert.get()->starts_with("Could not import meeting bundle: "));
}

TEST_F(MainWindowTest, TheAskRowCarriesTheSearchOverToTheAskWindow) {
    state.search.set("launch date");
    // The search text becomes the question, so it does not have to be typed again.
    window->askAboutSearch();
    EXPECT_EQ(state.libraryAskQuestion.get(), "launch date");
    EXPECT_EQ(window->sheet(), WindowSheet::libraryAsk);
}

}  // namespace
}  // namespace nolt::test
