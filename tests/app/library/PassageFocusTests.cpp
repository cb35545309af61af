/*
 * Checks how the main window answers a passage focus, an opening from another window and a sidebar
 * search that matches the selected meeting. The tests set up the shared published state, trigger
 * one change and read back the destination, selection, pane, highlight and transcript query. A
 * focus or an opening takes effect at once, so those expectations follow without running the loop.
 * A search is scored by a worker, so a test that expects its result must call answered() first;
 * without that, the old pane is still showing.
 */
#include "app/library/LibraryFixture.h"

namespace nolt::test {
namespace {

using NotesPane = MainWindowState::NotesPane;

class PassageFocusTest : public LibraryFixture {
public:
    // The words are spread so that a search can hit one place alone: "budget" is only in the rough
    // notes and "review" only in the transcript passage, while "Friday" is in both the enhanced
    // notes and the passage. Tests that pick these words rely on that, so a change to one text can
    // move a match to another pane.
    UUID withPassages(const std::string& title, double created) {
        return add(title, created, [](Meeting& meeting) {
            meeting.enhancedNotes = "## Decisions\n- Ship on Friday.";
            meeting.roughNotes = "remember the budget";
            TranscriptSegment passage;
            passage.text = "We will ship on Friday after the review.";
            // The passage spans 12 to 15 seconds so that a moment such as 13.5 falls inside it.
            passage.startSeconds = 12;
            passage.endSeconds = 15;
            meeting.transcriptSegments.push_back(passage);
            meeting.generatedTranscript = passage.text;
        });
    }
    // The search worker has answered the text typed last.
    void answered() {
        // Once scoring ends, the loop still has to run until idle so that the answer reaches the
        // window's state. A failed ASSERT here returns from this helper alone: the test is marked
        // failed but goes on.
        ASSERT_TRUE(loop.runUntil([&] { return !search->scoring(); }, 30));
        loop.runUntilIdle();
    }
};

TEST_F(PassageFocusTest, ACitationOfAFilteredOutMeetingResetsTheSidebarSelectsAndHighlights) {
    const UUID cited = withPassages("Cited", 1);
    const UUID shown = add("Shown", 2, [](Meeting& m) { m.setTags({"design"}); });
    // The cited meeting has no tags, so this filter hides it and the focus has to lift the filter
    // before the sidebar can show the selection.
    state.tagFilter.set({"design"});
    window->openMeeting(shown);
    state.showingLibraryAsk.set(true);
    state.showingRecordingRecovery.set(true);
    state.destination.set(MainWindowState::LibraryDestination::home);
    const UUID passage = store->meeting(cited)->transcriptSegments[0].id;

    passageFocus.set(PassageFocus{cited, passage, true});

    EXPECT_EQ(state.destination.get(), MainWindowState::LibraryDestination::meeting);
    EXPECT_TRUE(state.tagFilter.get().empty());
    EXPECT_EQ(state.folderFilter.get(), SidebarFolderFilter::all());
    EXPECT_EQ(store->selectedID().get(), cited);
    // The focus is used up by the window: it goes back to empty once handled, also when it led
    // nowhere, as the gone meeting below shows.
    EXPECT_EQ(passageFocus.get(), std::nullopt);
    EXPECT_FALSE(state.showingLibraryAsk.get());
    EXPECT_FALSE(state.showingRecordingRecovery.get());
    EXPECT_EQ(state.notesPane.get(), NotesPane::enhanced);
    EXPECT_EQ(state.highlightedSegmentID.get(), passage);
    // The query is the passage's whole text, which makes the transcript show the cited words.
    EXPECT_EQ(state.transcriptQuery.get(), "We will ship on Friday after the review.");
    EXPECT_TRUE(state.showTranscript.get());
    EXPECT_FALSE(state.showRawTranscript.get());
}

TEST_F(PassageFocusTest, ACitationOfTheSelectedMeetingKeepsSelectionAndSearch) {
    const UUID id = withPassages("Selected", 1);
    window->openMeeting(id);
    // This text is in none of the meeting's contents. It survives because the meeting is already
    // selected, so nothing has to be cleared to reach it.
    state.search.set("zzz");
    // The passage was given no speaker, so a filter on one could hide it; the focus therefore
    // drops this filter while it leaves the search alone.
    state.speakerFilter.set("Ana");
    const UUID passage = store->meeting(id)->transcriptSegments[0].id;
    passageFocus.set(PassageFocus{id, passage, false});
    EXPECT_EQ(state.search.get(), "zzz");
    EXPECT_EQ(state.highlightedSegmentID.get(), passage);
    EXPECT_EQ(state.speakerFilter.get(), std::nullopt);
    EXPECT_EQ(passageFocus.get(), std::nullopt);
}

TEST_F(PassageFocusTest, AFocusOnTheSelectedMeetingShowsItWhereverTheWindowWas) {
    const UUID id = withPassages("Selected", 1);
    window->openMeeting(id);
    state.destination.set(MainWindowState::LibraryDestination::home);
    // The meeting is already selected, so selecting it again changes nothing; the move away from
    // home has to come from the focus itself.
    passageFocus.set(PassageFocus{id, std::nullopt, false});
    EXPECT_EQ(state.destination.get(), MainWindowState::LibraryDestination::meeting);
    EXPECT_EQ(store->selectedID().get(), id);
    EXPECT_EQ(passageFocus.get(), std::nullopt);
}

TEST_F(PassageFocusTest, AFocusOnAGoneMeetingOrPassageOpensNothingMore) {
    const UUID id = withPassages("Here", 1);
    passageFocus.set(PassageFocus{UUID::random(), std::nullopt, false});
    EXPECT_EQ(passageFocus.get(), std::nullopt);
    EXPECT_EQ(store->selectedID().get(), std::nullopt);

    // Here the meeting exists and only the passage does not: the meeting is still opened, with no
    // highlight.
    passageFocus.set(PassageFocus{id, UUID::random(), false});
    EXPECT_EQ(store->selectedID().get(), id);
    EXPECT_EQ(state.highlightedSegmentID.get(), std::nullopt);
    EXPECT_EQ(passageFocus.get(), std::nullopt);
}

TEST_F(PassageFocusTest, AnotherWindowOpensAMeetingAtAPassageOrAtTheMomentItWasSpoken) {
    const UUID id = withPassages("Cited", 1);
    const UUID passage = store->meeting(id)->transcriptSegments[0].id;
    const std::vector<std::function<void()>> openings = {[&] { window->openAtPassage(id, passage); },
                                                         [&] { window->openAtMoment(id, 13.5); }};
    for (const std::function<void()>& open : openings) {
        // Each round starts from cleared state, so the second opening cannot pass on what the
        // first one left behind.
        store->select(std::nullopt);
        state.highlightedSegmentID.set(std::nullopt);
        state.notesPane.set(NotesPane::draft);
        state.destination.set(MainWindowState::LibraryDestination::home);
        open();
        EXPECT_EQ(state.destination.get(), MainWindowState::LibraryDestination::meeting);
        EXPECT_EQ(store->selectedID().get(), id);
        EXPECT_EQ(state.highlightedSegmentID.get(), passage);
        EXPECT_EQ(state.notesPane.get(), NotesPane::enhanced);
    }

    // A meeting gone from the library opens nothing.
    store->select(std::nullopt);
    state.destination.set(MainWindowState::LibraryDestination::home);
    window->openAtMoment(UUID::random(), 13.5);
    EXPECT_EQ(store->selectedID().get(), std::nullopt);
    EXPECT_EQ(state.destination.get(), MainWindowState::LibraryDestination::home);
}

TEST_F(PassageFocusTest, TheSearchOpensWhereItMatchedTheSelectedMeeting) {
    const UUID id = withPassages("Weekly sync", 1);
    window->openMeeting(id);
    EXPECT_EQ(state.notesPane.get(), NotesPane::enhanced);

    state.search.set("budget");  // in the rough notes
    answered();
    // The match in the rough notes brings up the draft pane. The transcript query stays empty
    // because the transcript does not hold the word.
    EXPECT_EQ(state.notesPane.get(), NotesPane::draft);
    EXPECT_EQ(state.transcriptQuery.get(), "");

    // Set so that the match in a passage has to switch the raw transcript off again.
    state.showRawTranscript.set(true);
    state.search.set("review");  // only in the transcript's passage
    answered();
    EXPECT_EQ(state.transcriptQuery.get(), "review");
    EXPECT_FALSE(state.showRawTranscript.get());
    EXPECT_TRUE(state.showTranscript.get());

    state.search.set("weekly");  // the title
    answered();
    EXPECT_EQ(state.transcriptQuery.get(), "");
    state.search.set("");
    EXPECT_EQ(state.transcriptQuery.get(), "");
}

// Typing scores nothing on the main thread: the match is opened from the search worker's
// answer, and a text typed over before its answer came opens nothing.
TEST_F(PassageFocusTest, TheSearchMatchWaitsForTheWorkersAnswerToTheLatestText) {
    const UUID id = withPassages("Weekly sync", 1);
    window->openMeeting(id);

    state.search.set("budget");
    EXPECT_EQ(state.notesPane.get(), NotesPane::enhanced);
    EXPECT_EQ(search->remembered(store->meetings().get(), "budget"), nullptr) << "scored on the main thread";
    // The loop has not run since "budget" was set, so its answer cannot have been applied yet. Had
    // it been, the draft pane would show, as in the test above.
    state.search.set("review");
    answered();
    EXPECT_EQ(state.notesPane.get(), NotesPane::enhanced) << "the answer to an older text was applied";
    EXPECT_EQ(state.transcriptQuery.get(), "review");
    // Two texts were typed but only one answer is counted, the one for "review".
    EXPECT_EQ(search->answers().get(), 1);

    // With no meeting selected there is nothing to open, so nothing is asked.
    store->select(std::nullopt);
    state.search.set("friday");
    EXPECT_FALSE(search->scoring());
    EXPECT_EQ(state.transcriptQuery.get(), "");
}

}  // namespace
}  // namespace nolt::test
