// The speaker review window over a stored meeting: the group it opens on, the selection, the
// undo history of at most 20 changes that follow one another, a change made elsewhere, each
// passage's own controls, the naming prompt's snapshot, the header's find and microphone
// controls, and passages offered to play only while their recording's file is saved.
#include "app/speakers/SpeakerReviewWindow.h"

#include "app/pipeline/AppModelFixture.h"
#include "app/speakers/SpeakerFinder.h"
#include "app/speakers/SpeakerRosterActions.h"
#include "app/speakers/TwoVoiceMeeting.h"
#include "core/speakers/MeetingSpeakers.h"
#include "support/app/FakePassagePlayer.h"

namespace nolt {
namespace {

// Drives the review window against a real store and a fake player, checking what it draws and what
// the stored meeting then holds. Each test starts with a meeting of three passages already open:
// the first two in Speaker 1's group, the third in Speaker 2's. Tests call an action on the
// window, then read its view again, since a view held in a variable does not follow later changes.
// The result text says how the action went, and the stored assignments and names show whether it
// was written. A change made elsewhere goes through SpeakerRosterActions on the same store, so the
// window finds it only by looking at the store.
class SpeakerReviewWindowTest : public test::AppModelFixture {
protected:
    // The base fixture goes first because the store, model and file watch used here come from it.
    // The finder is given an engine factory that returns null, so no test here can run a real
    // analysis.
    void SetUp() override {
        AppModelFixture::SetUp();
        editing = std::make_unique<SpeakerReviewEditing>(*store, *model, loop.clock());
        finder =
            std::make_unique<SpeakerFinder>(SpeakerFinder::Services{.loop = loop,
                                                                    .store = *store,
                                                                    .recordingFiles = *fileWatch,
                                                                    .audio = audioFiles,
                                                                    .model = *model,
                                                                    .engines = [](SpeakerEngine) { return nullptr; }});
        window = std::make_unique<SpeakerReviewWindow>(SpeakerReviewWindow::Services{.store = *store,
                                                                                     .editing = *editing,
                                                                                     .finder = *finder,
                                                                                     .model = *model,
                                                                                     .passages = audio,
                                                                                     .files = services.files});
        Meeting meeting = test::twoVoiceMeeting("Réunion");
        // The ids are copied out while the meeting is still whole; the insert below moves it into
        // the store.
        passages = {meeting.transcriptSegments[0].id, meeting.transcriptSegments[1].id,
                    meeting.transcriptSegments[2].id};
        id = meeting.id;
        // A failed insert ends the setup before the window opens, and GoogleTest then skips the
        // test body.
        ASSERT_TRUE(store->insertImported(std::move(meeting), false).has_value());
        window->open(id);
    }

    // Puts the meeting's recording where the library keeps it.
    void saveRecording() {
        // The meeting must be stored already and have at least one recording: the pointer is used
        // unchecked and at(0) throws on an empty list. The path comes from the repository, so it
        // is the one the library itself would look up.
        const Meeting& stored = *store->meeting(id);
        const std::filesystem::path file = *store->repository().audioURL(stored, stored.audio.at(0));
        std::filesystem::create_directories(file.parent_path());
        // The directories are made first because writing a file does not create them. Four
        // characters are enough, as the fake player only records which passage it was handed.
        test::writeFile(file, "RIFF");
    }

    std::unique_ptr<SpeakerReviewEditing> editing;
    std::unique_ptr<SpeakerFinder> finder;
    // Declared after the editing and the finder it is built with, so it is destroyed before both.
    std::unique_ptr<SpeakerReviewWindow> window;
    std::vector<UUID> passages;
    FakePassagePlayer audio;
    UUID id;
};

TEST_F(SpeakerReviewWindowTest, MovedPassagesAreUndoneAndAMoveNeedsASelection) {
    SpeakerReviewWindow::View view = window->view();
    ASSERT_TRUE(view.hasGroup);
    EXPECT_EQ(view.groupName, "Speaker 1");
    // The count covers the open group only: two of the meeting's three passages belong to Speaker
    // 1.
    EXPECT_EQ(view.shownText, "2 shown \u00B7 0 selected");
    EXPECT_FALSE(view.canMove);
    EXPECT_EQ(view.passages[0].selectLabel, "Select passage at 00:00");
    window->setSelected(passages[0], true);
    view = window->view();
    EXPECT_TRUE(view.canMove);
    // Both speakers are listed, the open group's own included, so index 1 is the other speaker.
    ASSERT_EQ(view.moveTargets.size(), 2U);
    window->moveSelectedTo(view.moveTargets[1].speakerID);
    view = window->view();
    EXPECT_EQ(view.result, "Selected passages moved.");
    // One of the group's two passages was selected, so one assignment is written. Undo has to take
    // it out again, not add a second one that points back.
    EXPECT_EQ(store->meeting(id)->speakerAssignments.size(), 1U);
    EXPECT_TRUE(view.canUndo);
    window->undo();
    EXPECT_EQ(window->view().result, "Speaker change undone.");
    EXPECT_TRUE(store->meeting(id)->speakerAssignments.empty());
    // The move was the only change, so undoing it leaves the history empty.
    EXPECT_FALSE(window->view().canUndo);
}

TEST_F(SpeakerReviewWindowTest, TheHistoryKeepsTheLastTwentyChanges) {
    // 21 names, "Name 0" to "Name 20", are one more than the history holds. The oldest entry is
    // dropped, so 20 undos walk back from "Name 20" and stop at "Name 0", not at the unnamed
    // voice.
    for (int index = 0; index < 21; ++index) {
        window->setNewName("Name " + std::to_string(index));
        window->saveName();
        // The window draws itself after each change; a named voice is a group of its own key.
        window->view();
    }
    EXPECT_EQ(window->view().result, "Voice group named. Check any passages that still need listening.");
    int undone = 0;
    // The loop ends by canUndo alone, so the count is the depth of the history and not a number
    // the test put in.
    while (window->view().canUndo) {
        window->undo();
        ++undone;
    }
    EXPECT_EQ(undone, 20);
    // The oldest change stays: the first name.
    EXPECT_EQ(store->meeting(id)->speakers.at(0).name, "Name 0");
}

TEST_F(SpeakerReviewWindowTest, AChangeElsewhereDisablesUndoAndStartsANewHistory) {
    window->setNewName("Ann");
    window->saveName();
    SpeakerRosterActions direct(*store, loop.clock());
    // The roster is built anew from the stored meeting, so the edit applies to the speakers as
    // they are after "Ann". It renames the second speaker without the window taking part.
    direct.rename(MeetingSpeakers::speakerRoster(*store->meeting(id), std::nullopt).speakers().at(1), "Bo", id);
    EXPECT_FALSE(window->view().canUndo);
    // Undo is called although the view no longer offers it: the action checks for itself and
    // answers with a message instead of overwriting the other change.
    window->undo();
    EXPECT_EQ(window->view().result, "Speaker information changed elsewhere. Review the latest groups and try again.");
    window->setNewName("Cy");
    window->saveName();
    // Only "Cy" is in the new history. One undo brings back "Ann" and empties it; the entry for
    // "Ann" itself, made before the change elsewhere, does not become undoable again.
    window->undo();
    EXPECT_FALSE(window->view().canUndo);
    EXPECT_EQ(store->meeting(id)->speakers.at(0).name, "Ann");
}

TEST_F(SpeakerReviewWindowTest, SearchIgnoresCaseAndAccentsAndDropsHiddenSelections) {
    // The second group holds a single passage, the meeting's third, which is why the counts below
    // go between 1 and 0.
    const std::string second = window->view().groups.at(1).id;
    window->choose(second);
    window->selectShown();
    EXPECT_EQ(window->view().shownText, "1 shown \u00B7 1 selected");
    // Outer spaces, case and the accent all differ from "Réunion", and the passage still matches.
    window->setQuery("  REUNION ");
    EXPECT_EQ(window->view().passages.size(), 1U);
    window->setQuery("standup");
    // A hidden passage loses its selection at once. Otherwise a move could touch passages the
    // person can't see.
    EXPECT_EQ(window->view().shownText, "0 shown \u00B7 0 selected");
    window->setQuery("");
    // Clearing the query brings the passage back unselected: the dropped selection is not
    // remembered.
    EXPECT_EQ(window->view().shownText, "1 shown \u00B7 0 selected");
    // Without the file the sample would not play, as the next test shows.
    saveRecording();
    window->listenToSample();
    ASSERT_EQ(audio.played.size(), 1U);
    EXPECT_EQ(audio.played[0].id, passages[2]);
}

TEST_F(SpeakerReviewWindowTest, PassagesAreOfferedToPlayOnlyWhileTheirRecordingIsSaved) {
    // Puts the sample's flag first and then one flag for each passage of the open group, so
    // Speaker 1's two passages give three values.
    const auto listenable = [&] {
        const SpeakerReviewWindow::View view = window->view();
        std::vector<bool> rows{view.canListenToSample};
        for (const SpeakerReviewWindow::PassageRow& row : view.passages) rows.push_back(row.canListen);
        return rows;
    };
    EXPECT_EQ(listenable(), (std::vector<bool>{false, false, false}));
    // The action refuses as well, not just the view: with no file, nothing reaches the player.
    window->listenToSample();
    EXPECT_TRUE(audio.played.empty());

    saveRecording();
    // The window is not opened again; the next view already sees the new file.
    EXPECT_EQ(listenable(), (std::vector<bool>{true, true, true}));
    window->listenToSample();
    EXPECT_EQ(audio.played.size(), 1U);
}

TEST_F(SpeakerReviewWindowTest, CombiningAsksFirstAndTheWindowMovesToARemainingGroup) {
    const SpeakerReviewWindow::View view = window->view();
    // Unlike the move targets, the combine targets leave out the open group, so two groups give
    // one target.
    ASSERT_EQ(view.combineTargets.size(), 1U);
    // This only asks. The groups stay apart until confirmMerge, and the question waits in
    // pendingMergeMessage.
    window->combineWith(view.combineTargets[0].speakerID);
    ASSERT_TRUE(window->view().pendingMergeMessage);
    // U+2068 and U+2069 isolate the name's writing direction, so a right-to-left name can't
    // reorder the sentence around it. They are part of the text and have to be matched.
    EXPECT_TRUE(window->view().pendingMergeMessage->starts_with(
        "Combine all voices in \u201C\u2068Speaker 1\u2069\u201D with"));
    window->confirmMerge();
    EXPECT_EQ(window->view().result, "Voice groups combined. You can undo this change.");
    EXPECT_EQ(window->view().groups.size(), 1U);
    // Two groups have become one, and the window must still have a group open even if the one it
    // showed is gone.
    EXPECT_TRUE(window->view().hasGroup);
}

TEST_F(SpeakerReviewWindowTest, SelectedPassagesTakeATypedNameAndReturnToTheirSuggestedSpeaker) {
    window->selectShown();
    window->offerNameForSelected();
    // The typed name is trimmed and becomes a new speaker at the end of the list. Both selected
    // passages go to it, which gives two assignments.
    window->assignPendingName("  Dana ");
    EXPECT_EQ(window->view().result, "Selected passages assigned.");
    EXPECT_EQ(store->meeting(id)->speakers.back().name, "Dana");
    EXPECT_EQ(store->meeting(id)->speakerAssignments.size(), 2U);
    // The move changed the groups, so the id is read from a new view. The first group now holds
    // both of Dana's passages, as the empty assignments at the end confirm.
    window->choose(window->view().groups.front().id);
    window->selectShown();
    // Returning to the suggestion removes the assignments; it does not write new ones for the
    // suggested speaker.
    window->useSuggestedSpeakers();
    EXPECT_EQ(window->view().result, "Selected passages returned to suggested speakers.");
    EXPECT_TRUE(store->meeting(id)->speakerAssignments.empty());
}

TEST_F(SpeakerReviewWindowTest, CombinedVoicesCanBeSeparatedAgain) {
    // Separating is offered only once voices have been combined; two plain voices have nothing to
    // split.
    EXPECT_FALSE(window->view().showsSeparate);
    window->combineWith(window->view().combineTargets.at(0).speakerID);
    window->confirmMerge();
    ASSERT_TRUE(window->view().showsSeparate);
    window->separateVoices();
    EXPECT_EQ(window->view().result, "Combined voices separated. Passages you assigned individually keep your choice.");
    EXPECT_EQ(window->view().groups.size(), 2U);
}

TEST_F(SpeakerReviewWindowTest, APassageIsHeardMovedNamedAndReturnedOnItsOwn) {
    window->listen(passages[1]);
    ASSERT_EQ(audio.played.size(), 1U);
    EXPECT_EQ(audio.played[0].id, passages[1]);
    // The same id names the speaker to move to and the group to open, so it serves assignPassage
    // and choose alike.
    const std::string other = window->view().moveTargets.at(1).speakerID;
    window->assignPassage(passages[0], other);
    EXPECT_EQ(window->view().result, "Passage moved.");
    ASSERT_EQ(store->meeting(id)->speakerAssignments.size(), 1U);
    EXPECT_EQ(store->meeting(id)->speakerAssignments[0].segmentID, passages[0]);
    // Now in the other group, as the person's choice.
    window->choose(other);
    const auto rows = window->view().passages;
    // The moved passage joins the one already there and is listed ahead of it, in transcript
    // order. Only the moved one is marked as the person's choice.
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_TRUE(rows[0].yourChoice);
    EXPECT_FALSE(rows[1].yourChoice);
    window->useSuggestedSpeaker(passages[0]);
    EXPECT_EQ(window->view().result, "Suggested speaker restored for this passage.");
    EXPECT_TRUE(store->meeting(id)->speakerAssignments.empty());
    // "Someone new…": only that passage takes the typed name.
    window->offerNameForPassage(passages[2]);
    EXPECT_TRUE(window->view().pendingName);
    window->assignPendingName("Noor");
    // Assigning the name also closes the prompt.
    EXPECT_FALSE(window->view().pendingName);
    EXPECT_EQ(store->meeting(id)->speakers.back().name, "Noor");
    // The earlier assignment was cleared above, so the one left can only come from the prompt.
    ASSERT_EQ(store->meeting(id)->speakerAssignments.size(), 1U);
    EXPECT_EQ(store->meeting(id)->speakerAssignments[0].segmentID, passages[2]);
}

TEST_F(SpeakerReviewWindowTest, ANameAskedForBeforeAChangeElsewhereIsRefused) {
    window->selectShown();
    window->offerNameForSelected();
    SpeakerRosterActions direct(*store, loop.clock());
    // The store changes while the prompt is open. The prompt belongs to the meeting as it was when
    // it opened, so the name below is refused, even though the rename concerns another speaker.
    direct.rename(MeetingSpeakers::speakerRoster(*store->meeting(id), std::nullopt).speakers().at(1), "Bo", id);
    window->assignPendingName("Dana");
    EXPECT_EQ(window->view().result, "Speaker information changed elsewhere. Review the latest groups and try again.");
    // The refusal is complete: neither of the two selected passages was assigned.
    EXPECT_TRUE(store->meeting(id)->speakerAssignments.empty());
    // Nothing to name without a passage.
    window->clearSelection();
    window->offerNameForSelected();
    EXPECT_FALSE(window->view().pendingName);
}

TEST_F(SpeakerReviewWindowTest, TheHeaderFindsAgainAndSwitchesTheMicrophoneVoices) {
    SpeakerReviewWindow::View view = window->view();
    EXPECT_EQ(view.findTitle, "Find again");
    // The recording's file is not in the library: nothing to analyse.
    EXPECT_FALSE(view.canFind);
    EXPECT_FALSE(view.finding);
    EXPECT_FALSE(view.showsMicrophone);
    EXPECT_TRUE(view.prioritizeReview);
    EXPECT_TRUE(view.canRetrySave);

    Meeting microphone = test::twoVoiceMeeting();
    // With no analysis kept, the button reads "Find speakers" instead of "Find again". The
    // microphone source is what brings up the switch tested below.
    microphone.speakerAnalyses.clear();
    microphone.audio[0].source = AudioArtifact::Source::microphone;
    // Read before the meeting is moved into the store.
    const UUID heard = microphone.id;
    ASSERT_TRUE(store->insertImported(std::move(microphone), false).has_value());
    window->open(heard);
    view = window->view();
    EXPECT_EQ(view.findTitle, "Find speakers");
    ASSERT_TRUE(view.showsMicrophone);
    EXPECT_FALSE(view.separatesMicrophone);
    window->setSeparatesMicrophone(true);
    EXPECT_EQ(window->view().result, "Microphone setting updated. Use Find speakers to separate voices.");
    EXPECT_TRUE(window->view().separatesMicrophone);
    // The switch is kept in the meeting's capture mode, so it is stored with the meeting and is
    // not just a state of the window.
    EXPECT_EQ(store->meeting(heard)->captureMode, MeetingCaptureMode::otherDevice);

    // A restore holds the library: no edit, no retry, the reason said.
    store->setLibraryOperation(LibraryActivity::Operation::restore);
    view = window->view();
    EXPECT_FALSE(view.canEdit);
    EXPECT_FALSE(view.canRetrySave);
    EXPECT_EQ(view.status, "Finish recording or processing before changing speakers.");
    // The setter is called although editing is off, and the capture mode must stay as it was: the
    // restore blocks the action itself, not only its control.
    window->setSeparatesMicrophone(false);
    EXPECT_EQ(store->meeting(heard)->captureMode, MeetingCaptureMode::otherDevice);
    store->setLibraryOperation(std::nullopt);
}

TEST_F(SpeakerReviewWindowTest, GroupsKeepTheirOrderWithoutNeedsReviewFirst) {
    // Speaker 2's one passage needs listening: its turn is short.
    const auto names = [&] {
        std::vector<std::string> listed;
        for (const auto& group : window->view().groups) listed.push_back(group.name);
        return listed;
    };
    // The order the window opens with, where groups needing review come first. It is compared and
    // not spelled out: turning the setting off and on must lead back to it.
    const std::vector<std::string> first = names();
    window->setPrioritizeReview(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Speaker 1", "Speaker 2"}));
    window->setPrioritizeReview(true);
    EXPECT_EQ(names(), first);
}

}  // namespace
}  // namespace nolt
