// The shell's model over the real app model, store and capture (with scripted sources): links,
// New Meeting and the start-notes and stop-notes verbs.
#include "app/shell/ShellModelFixture.h"

#include "app/pipeline/RecordingChoice.h"
#include "app/shell/AppShellModel.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/diagnostics/NoltLink.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

// Checks what a request to the shell leaves behind: how many meetings exist, which one is
// selected, which one records and what the person is told. A start goes one of three ways: it
// records with the remembered choice, opens the recording setup when there is none, or is refused
// with an alert. Recording begins only on later turns of the loop, so tests run the loop idle or
// settle on a condition before they read activeID. The size of captures tells a request that
// joined a recording from one that began a second.
class AppShellModelTest : public ShellModelFixture {
protected:
    std::size_t meetingCount() const { return store->meetings().get().size(); }
};

TEST_F(AppShellModelTest, NewMeetingTakesTheRememberedCaptureModeAndRecordsNothing) {
    shell->createMeeting();
    // Asserted rather than expected, because the next line dereferences the selected meeting. With
    // no remembered choice the mode is thisComputer.
    ASSERT_EQ(meetingCount(), 1u);
    EXPECT_EQ(store->selected()->captureMode, MeetingCaptureMode::thisComputer);

    rememberCurrentChoice(MeetingCaptureMode::otherDevice);
    shell->createMeeting();
    loop.runUntilIdle();
    ASSERT_EQ(meetingCount(), 2u);
    EXPECT_EQ(store->selected()->captureMode, MeetingCaptureMode::otherDevice);
    EXPECT_FALSE(shell->isRecording());
    // No capture was even created, which says more than the recording flag alone.
    EXPECT_TRUE(captures.empty());
}

TEST_F(AppShellModelTest, NewMeetingIsRefusedWhileTheLibraryIsBackedUp) {
    store->setLibraryOperation(LibraryActivity::Operation::backup);
    shell->createMeeting();
    // Checked without turning the loop: the refusal happens inside createMeeting, before any
    // meeting is made.
    EXPECT_EQ(meetingCount(), 0u);
    ASSERT_TRUE(question());
    EXPECT_EQ(question()->prompt().message,
              LibraryActivity::busyMessage(LibraryActivity::Operation::backup, LibraryBusyAction::createMeeting));
}

TEST_F(AppShellModelTest, StartNotesRecordsANewMeetingAtOnceWithTheRememberedChoice) {
    // The remembered choice is what lets the start skip the recording setup; without it no
    // recording would begin and the wait below would not be met.
    rememberCurrentChoice();
    shell->startNotes();
    settle([&] { return model->activeID.get().has_value(); });
    ASSERT_EQ(meetingCount(), 1u);
    EXPECT_EQ(model->activeID.get(), store->selected()->id);
    EXPECT_TRUE(shell->isRecording());

    // A second start while notes are taken changes nothing.
    shell->startNotes();
    // Gives a wrongly queued second start the chance to run, so that the counts below would show
    // it.
    loop.runUntilIdle();
    EXPECT_EQ(meetingCount(), 1u);
    EXPECT_EQ(captures.size(), 1u);
}

// Requests from the deep link, the command line, the tray and the window may all arrive in one
// turn of the loop, before the first one's start has run.
TEST_F(AppShellModelTest, StartRequestsInOneTurnRecordOneMeeting) {
    rememberCurrentChoice();
    shell->startNotes();
    // The meeting is created and selected before startNotes returns and only the recording waits
    // for the loop, so its ID can be read at once.
    const UUID first = *store->selectedID().get();
    shell->createMeeting();  // the person looks elsewhere meanwhile
    // Each repeated start finds the one still pending, brings the selection back to its meeting
    // and creates nothing.
    shell->startNotes();
    shell->startNotes();
    EXPECT_EQ(store->selectedID().get(), first);
    settle([&] { return model->activeID.get().has_value(); });
    // The wait ends as soon as one recording is active. Running the loop idle afterwards lets any
    // further queued start show itself in the counts.
    loop.runUntilIdle();
    EXPECT_EQ(model->activeID.get(), first);
    EXPECT_EQ(meetingCount(), 2u);  // the recorded one and the person's own new one
    EXPECT_EQ(captures.size(), 1u);
}

TEST_F(AppShellModelTest, AStartRequestWhileTheRecordingSetupIsOpenJoinsItsMeeting) {
    // No choice is remembered here, so this start leaves the setup open with its meeting pending
    // instead of recording.
    shell->startNotes();
    loop.runUntilIdle();
    const UUID first = *store->selectedID().get();
    shell->createMeeting();
    shell->startNotes();
    loop.runUntilIdle();
    EXPECT_EQ(meetingCount(), 2u);
    EXPECT_EQ(store->selectedID().get(), first);
    EXPECT_EQ(model->pendingRecordingID.get(), first);
    EXPECT_TRUE(model->showingRecordingSetup.get());
}

TEST_F(AppShellModelTest, StartNotesWithoutARememberedChoiceOpensTheRecordingSetup) {
    shell->startNotes();
    loop.runUntilIdle();
    ASSERT_EQ(meetingCount(), 1u);
    EXPECT_TRUE(model->showingRecordingSetup.get());
    // The pending ID ties the open setup to the meeting just created, which is how a later start
    // can find it and join.
    EXPECT_EQ(model->pendingRecordingID.get(), store->selected()->id);
    EXPECT_FALSE(shell->isRecording());
}

TEST_F(AppShellModelTest, StartNotesDuringTheAudioCheckMakesNoMeetingAndSaysWhy) {
    model->diagnosticRunning.set(true);
    shell->startNotes();
    // Read before any turn of the loop: the running audio check refuses the start at once, so no
    // empty meeting is left in the library.
    EXPECT_EQ(meetingCount(), 0u);
    EXPECT_EQ(model->alert.get(), std::string(AppShellModel::checkingAudio));
    EXPECT_TRUE(captures.empty());
}

TEST_F(AppShellModelTest, StartNotesWhileTheLastRecordingIsProcessedSaysWhy) {
    rememberCurrentChoice();
    shell->startNotes();
    settle([&] { return model->activeID.get().has_value(); });
    // Some audio has to arrive before the stop, so that there is something to transcribe and the
    // callback below is reached.
    sources.made.at("screen")->deliver(Source::microphone, 0.0, 4800, 0.1f);
    loop.runUntilIdle();
    std::optional<std::string> alert;
    // The callback runs in the middle of processing, when the recording has stopped but its
    // transcription has not finished. Only its first call asks for a start. value_or("") marks the
    // attempt as made even if no alert was shown, and the comparison then fails on the empty text.
    // If transcription never ran, alert would stay without a value and fail too.
    ai.onTranscribe = [&] {
        if (alert) return;
        shell->startNotes();
        alert = model->alert.get().value_or("");
    };
    run(model->stop(RecordingStopIntent::keep, true));
    EXPECT_EQ(alert, std::string(AppShellModel::alreadyRecording));
    EXPECT_EQ(meetingCount(), 1u);
}

TEST_F(AppShellModelTest, StopNotesStopsTheRecordingAndProcessesIt) {
    shell->stopNotes();  // nothing records: nothing happens
    loop.runUntilIdle();

    rememberCurrentChoice();
    shell->startNotes();
    settle([&] { return model->activeID.get().has_value(); });
    // Copied while the recording is active, since activeID no longer names the meeting after the
    // stop.
    const UUID id = *model->activeID.get();
    sources.made.at("screen")->deliver(Source::microphone, 0.0, 4800, 0.1f);
    loop.runUntilIdle();
    shell->stopNotes();
    // Stopping and processing are tracked by separate IDs, so both must be clear before the
    // results are read. The checks below then follow the chain: audio kept, transcription
    // requested, meeting ready, notes written.
    settle([&] { return !model->stoppingID.get() && !model->busyID.get(); });
    EXPECT_FALSE(shell->isRecording());
    EXPECT_FALSE(meeting(id).audio.empty());
    EXPECT_FALSE(ai.transcriptions.empty());
    EXPECT_EQ(meeting(id).state, Meeting::State::ready);
    EXPECT_FALSE(meeting(id).enhancedNotes.empty());
}

TEST_F(AppShellModelTest, AMeetingLinkSelectsItsMeeting) {
    const UUID first = newMeeting();
    const UUID second = newMeeting();
    // The newest meeting is selected, so opening the link to the first one makes a visible change.
    ASSERT_EQ(store->selectedID().get(), second);
    EXPECT_TRUE(shell->open(NoltLink::meeting(first)));
    EXPECT_EQ(store->selectedID().get(), first);
    // A well-formed link to an unknown meeting and an address of another scheme both return false
    // and leave the selection alone.
    EXPECT_FALSE(shell->open(NoltLink::meeting(UUID::random())));
    EXPECT_FALSE(shell->open("https://example.com/meeting"));
    EXPECT_EQ(store->selectedID().get(), first);
}

TEST_F(AppShellModelTest, ARefusedLinkIsAnsweredInTheWindowAndLoggedOnceWithoutItsText) {
    const UUID kept = newMeeting();
    struct Case {
        std::string link;
        std::string_view sentence;
    };
    // The first four are not accepted as links: a step up in the path, an encoded zero byte alone,
    // one after a valid ID, and an overlong ID. Two of them contain the ID of a meeting that
    // exists, so a lenient reader would open it. The last is well formed but names no meeting
    // here, and gets its own sentence.
    const std::vector<Case> cases = {
        {"nolt://meeting/../" + kept.text(), AppShellModel::notAMeetingLink},
        {"nolt://meeting/%00", AppShellModel::notAMeetingLink},
        {"nolt://meeting/" + kept.text() + "%00", AppShellModel::notAMeetingLink},
        {"nolt://meeting/" + std::string(100'000, 'A'), AppShellModel::notAMeetingLink},
        {"nolt://meeting/" + UUID::random().text(), AppShellModel::meetingNotInLibrary},
    };
    test::TemporaryDirectory logs;
    DiagnosticLog::shared().configure(logs.path());
    for (const Case& refused : cases) {
        // The label is cut to 60 characters because one of the links is over 100,000 long.
        SCOPED_TRACE(refused.link.substr(0, 60));
        // Cleared for each case, so a sentence left by the link before cannot satisfy the check.
        model->alert.set(std::nullopt);
        EXPECT_FALSE(shell->open(refused.link));
        EXPECT_EQ(model->alert.get(), std::string(refused.sentence));
        EXPECT_EQ(store->selectedID().get(), kept);
    }
    // Twenty is more than the five lines expected, so a link logged twice would show up as a wrong
    // count.
    const std::vector<std::string> lines = DiagnosticLog::shared().tail(20);
    // The shared log lets go of the temporary folder before the assertions, since a failed ASSERT
    // leaves the test at once and the folder is removed with it.
    DiagnosticLog::shared().configure(std::nullopt);
    ASSERT_EQ(lines.size(), cases.size());
    for (const std::string& line : lines) {
        EXPECT_NE(line.find(R"("event":"link.refused")"), std::string::npos) << line;
        EXPECT_EQ(line.find("meeting/"), std::string::npos) << line;
        EXPECT_EQ(line.find(kept.text()), std::string::npos) << line;
    }
}

TEST_F(AppShellModelTest, ALinkThatArrivesWhileTheLibraryIsReadOpensOnceItIsRead) {
    const UUID wanted = newMeeting();
    newMeeting();
    // Writes both meetings out first, so that the reload can read them back.
    store->flushPendingSaves();
    loop.runUntilIdle();
    bool reloaded = false;
    TaskScope scope(loop);
    scope.spawn([&]() -> Task<void> {
        co_await store->reload();
        reloaded = true;
    });
    // The link arrives on the loop's next turn after the read starts, before the read's result
    // can come back: waiting to see the store loading could miss a read that ends first.
    std::optional<bool> opened;
    Subscription arrival = store->loading().observe([&] {
        if (store->loading().get() && !opened) {
            // Three states are kept here: no value before the link is sent, false once it is
            // posted, true when open accepts it. Setting false before posting also stops a second
            // loading notice from sending the link again.
            opened = false;
            loop.post([&] { opened = shell->open(NoltLink::meeting(wanted)); });
        }
    });
    settle([&] { return reloaded; });
    EXPECT_EQ(opened, true);
    EXPECT_EQ(store->selectedID().get(), wanted);
    // A link that comes during the read must not be answered as a meeting missing from the
    // library.
    EXPECT_EQ(model->alert.get(), std::nullopt);
}

}  // namespace
}  // namespace nolt::test
