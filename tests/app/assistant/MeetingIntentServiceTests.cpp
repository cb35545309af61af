// The actions offered to the desktop's automation over the real app model, store and capture
// (scripted sources): their answers and refusals as the person reads them.
#include "app/assistant/MeetingIntentService.h"

#include "app/shell/ShellModelFixture.h"

namespace nolt::test {
namespace {

using Answer = MeetingIntentService::Answer;

class MeetingIntentServiceTest : public ShellModelFixture {
protected:
    void SetUp() override {
        ShellModelFixture::SetUp();
        intents = std::make_unique<MeetingIntentService>(
            loop, MeetingIntentService::Services{.model = *model,
                                                 .store = *store,
                                                 .demoMeetingIDs = [this] { return demos; },
                                                 .createMeeting = [this] { return shell->createDraft(); },
                                                 .files = services.files,
                                                 .bringToFront = [this] { ++raised; }});
    }
    void TearDown() override {
        intents.reset();
        ShellModelFixture::TearDown();
    }

    std::set<UUID> demos;
    int raised = 0;
    std::unique_ptr<MeetingIntentService> intents;
};

TEST_F(MeetingIntentServiceTest, StartNotesTakesNotesOnceAndStopNotesSaysWhatItStopped) {
    EXPECT_EQ(intents->stopNotes().dialog, "Nolt isn't taking notes right now.");
    rememberCurrentChoice();
    const Answer started = intents->startNotes("Launch review");
    ASSERT_EQ(started.meetings.size(), 1u);
    EXPECT_EQ(started.dialog, "Taking notes for Launch review.");
    EXPECT_EQ(started.meetings[0].link, "nolt://meeting/" + started.meetings[0].id);
    settle([&] { return model->activeID.get().has_value(); });

    const Answer again = intents->startNotes(std::nullopt);
    EXPECT_EQ(again.dialog, "Nolt is already taking notes for Launch review.");
    EXPECT_EQ(store->meetings().get().size(), 1u);

    sources.made.at("screen")->deliver(Source::microphone, 0.0, 4800, 0.1f);
    loop.runUntilIdle();
    const Answer stopped = intents->stopNotes();
    EXPECT_EQ(stopped.dialog, "Stopped. Nolt is writing the notes for Launch review.");
    settle([&] { return !model->activeID.get() && !model->stoppingID.get() && !model->busyID.get(); });
    EXPECT_FALSE(store->selected()->audio.empty());
}

TEST_F(MeetingIntentServiceTest, StartNotesOpensTheSetupOrSaysWhyItCannotStart) {
    const Answer setup = intents->startNotes(std::nullopt);
    EXPECT_EQ(setup.dialog, "Nolt opened Recording Setup for Untitled meeting. Recording starts when you finish it.");
    model->showingRecordingSetup.set(false);
    model->pendingRecordingID.set(std::nullopt);

    model->diagnosticRunning.set(true);
    const Answer checking = intents->startNotes("Later");
    EXPECT_EQ(checking.refusal, "Nolt is running its recording check. Try again when it finishes.");
    EXPECT_EQ(store->meetings().get().size(), 1u);
}

TEST_F(MeetingIntentServiceTest, RecentMeetingsAreTheNewestWithoutTheDemo) {
    EXPECT_EQ(intents->recentMeetings(10).dialog, "No meetings in your library.");
    const UUID first = *shell->createDraft();
    loop.advance(60);
    const UUID demo = *shell->createDraft();
    loop.advance(60);
    const UUID last = *shell->createDraft();
    demos = {demo};
    const Answer all = intents->recentMeetings(10);
    EXPECT_EQ(all.dialog, "2 meetings in your library.");
    ASSERT_EQ(all.meetings.size(), 2u);
    EXPECT_EQ(all.meetings[0].id, last.text());
    EXPECT_EQ(all.meetings[1].id, first.text());
    EXPECT_EQ(intents->recentMeetings(1).dialog, "1 meeting in your library.");
}

TEST_F(MeetingIntentServiceTest, AMeetingsNotesAreReadFromItsFileAndOpeningShowsIt) {
    const UUID id = *shell->createDraft();
    store->modify(id, [](Meeting& meeting) {
        meeting.title = "Launch review";
        meeting.enhancedNotes = "## Decisions\n- Ship on Friday.";
    }, MeetingStore::SaveTiming::coalesced);
    const Answer notes = intents->notes(id.text());
    EXPECT_TRUE(notes.dialog.starts_with("# Launch review")) << notes.dialog;
    EXPECT_NE(notes.dialog.find("Ship on Friday"), std::string::npos) << notes.dialog;

    EXPECT_EQ(intents->notes("not an id").refusal, "That isn't a Nolt meeting.");
    demos = {id};
    EXPECT_EQ(intents->notes(id.text()).refusal,
              "No meeting with that id. It may have been deleted, or it is the demo meeting, which Shortcuts never read.");
    EXPECT_EQ(intents->openMeeting(id.text()).refusal, "That meeting is no longer in the library.");
    EXPECT_EQ(raised, 0);

    demos.clear();
    store->select(std::nullopt);
    EXPECT_FALSE(intents->openMeeting(id.text()).refusal);
    EXPECT_EQ(store->selectedID().get(), id);
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace nolt::test
