// Quitting over the real app model, store and capture (scripted sources), on virtual time.
#include "app/pipeline/AppModelFixture.h"

#include "app/guards/QuitCoordinator.h"
#include "app/guards/UnsavedAtQuit.h"
#include "support/app/FakeQuitUpdates.h"

namespace nolt::test {
namespace {

class QuitCoordinatorTest : public AppModelFixture, private QuitCoordinator::Host {
protected:
    // A disk can fill under the library.
    QuitCoordinatorTest() : AppModelFixture(StoreServices::Files::faultInjecting) {}

    void SetUp() override {
        AppModelFixture::SetUp();
        makeCoordinator(model);
    }
    void TearDown() override { quitting.reset(); }

    void makeCoordinator(AppModel* withModel) {
        quitting = std::make_unique<QuitCoordinator>(
            QuitCoordinator::Services{.loop = loop, .prompts = prompts, .log = services.log, .host = host}, withModel);
    }
    // Runs what is ready and what worker threads finish, until the app was told to end.
    void settleUntilTerminated() {
        settle([&] { return terminated + endedAtOnce > 0; });
    }
    // The meeting's document as it is on disk.
    std::string meetingFile(const UUID& id) { return readFile(store->repository().directory(id) / "meeting.json"); }

    // The meeting's folder can no longer be written: its disk is full, until freeSpace().
    void fillDiskUnder(const UUID& id) { services.faults.failOn(store->repository().directory(id), ENOSPC); }
    void freeSpace() { services.faults.clearFaults(); }

    std::unique_ptr<QuitCoordinator> quitting;
    // logind's InhibitDelayMaxUSec, in seconds; none: unknown.
    std::optional<double> sessionLimit_;
    int raised = 0;
    int terminated = 0;
    int endedAtOnce = 0;
    std::function<void()> endingAtOnce;
    int leftWindow = 0;
    bool recordingWhenLeft = false;
    QuitCoordinator::Host& host = *this;

private:
    void raise() override { ++raised; }
    void terminate() override { ++terminated; }
    void leaveWindow() override {
        ++leftWindow;
        recordingWhenLeft = model->activeID.get().has_value();
    }
    void endAtOnce() override {
        ++endedAtOnce;
        if (endingAtOnce) endingAtOnce();
    }
    std::optional<double> sessionLimit() const override { return sessionLimit_; }
};

TEST_F(QuitCoordinatorTest, NothingRecordingEndsAtOnce) {
    quitting->requestQuit();
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(question());
    EXPECT_TRUE(events("quit.stoppingRecording").empty());
}

TEST_F(QuitCoordinatorTest, WithoutALibraryEveryQuitEndsAtOnce) {
    makeCoordinator(nullptr);
    quitting->sessionEnding();
    quitting->requestQuit();
    EXPECT_EQ(terminated, 1);
}

TEST_F(QuitCoordinatorTest, CancelKeepsRecording) {
    const UUID id = recordingMeeting();
    quitting->requestQuit();
    loop.runUntilIdle();
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(question());
    EXPECT_EQ(question()->prompt(), QuitCoordinator::confirmStopPrompt(false));
    answer(1);
    EXPECT_EQ(terminated, 0);
    EXPECT_EQ(model->activeID.get(), id);
    EXPECT_EQ(events("quit.cancelledWhileRecording").size(), 1u);
}

TEST_F(QuitCoordinatorTest, StopAndQuitSavesTheRecordingWithoutProcessingIt) {
    const UUID id = recordingMeeting();
    quitting->requestQuit();
    loop.runUntilIdle();
    answer(0);
    EXPECT_TRUE(quitting->stopping());
    // A second quit while stopping is answered by the stop's own end.
    quitting->requestQuit();
    settleUntilTerminated();
    loop.runUntilIdle();
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(model->activeID.get());
    EXPECT_EQ(meeting(id).state, Meeting::State::ready);
    EXPECT_EQ(meeting(id).captureRuns.size(), 1u);
    EXPECT_FALSE(meeting(id).audio.empty());
    EXPECT_TRUE(ai.transcriptions.empty());
    const std::vector<std::string> stopping = events("quit.stoppingRecording");
    ASSERT_EQ(stopping.size(), 1u);
    EXPECT_NE(stopping[0].find("\"reason\":\"confirmed\""), std::string::npos);
    EXPECT_TRUE(events("quit.stopTimedOut").empty());
}

TEST_F(QuitCoordinatorTest, TheSessionsEndStopsWithoutAsking) {
    const UUID id = recordingMeeting();
    quitting->sessionEnding();
    quitting->requestQuit();
    settleUntilTerminated();
    EXPECT_FALSE(question());
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(endedAtOnce, 1);
    EXPECT_EQ(terminated, 0);
    EXPECT_EQ(meeting(id).state, Meeting::State::ready);
    ASSERT_EQ(events("quit.stoppingRecording").size(), 1u);
    EXPECT_NE(events("quit.stoppingRecording")[0].find("\"reason\":\"sessionEnding\""), std::string::npos);
}

// The window stops following the app before the stop begins, so the stop runs alone; a quit
// the person confirmed keeps the window up while it stops, a session's end with nothing
// recording leaves the window to the teardown, and a quit the updater refuses keeps it.
TEST_F(QuitCoordinatorTest, OnlyTheSessionsEndLeavesTheWindowAndBeforeTheStop) {
    recordingMeeting();
    quitting->requestQuit();
    loop.runUntilIdle();
    answer(0);
    settleUntilTerminated();
    EXPECT_EQ(leftWindow, 0);

    makeCoordinator(model);
    quitting->sessionEnding();
    quitting->requestQuit();
    EXPECT_EQ(leftWindow, 0);

    makeCoordinator(model);
    terminated = 0;
    recordingMeeting();
    FakeQuitUpdates refusing;
    refusing.answer = QuitCoordinator::UpdateAnswer::refuse;
    quitting->setUpdates(&refusing);
    quitting->sessionEnding();
    quitting->requestQuit();
    EXPECT_EQ(leftWindow, 0);

    quitting->setUpdates(nullptr);
    quitting->requestQuit();
    EXPECT_EQ(leftWindow, 1);
    EXPECT_TRUE(recordingWhenLeft);
    settleUntilTerminated();
    EXPECT_EQ(leftWindow, 1);
    EXPECT_EQ(endedAtOnce, 1);
}

// The process is ended without its teardown only once the stopped recording is on disk.
TEST_F(QuitCoordinatorTest, TheSessionsEndEndsAtOnceWithTheRecordingOnDisk) {
    const UUID id = recordingMeeting();
    std::string onDisk;
    endingAtOnce = [&] { onDisk = meetingFile(id); };
    quitting->sessionEnding();
    quitting->requestQuit();
    settleUntilTerminated();
    ASSERT_EQ(endedAtOnce, 1);
    ASSERT_FALSE(meeting(id).audio.empty());
    for (const AudioArtifact& audio : meeting(id).audio) {
        EXPECT_NE(onDisk.find(audio.relativePath), std::string::npos) << audio.relativePath;
    }
}

TEST_F(QuitCoordinatorTest, TheSessionsEndDoesNotWaitForAQuestionAlreadyUp) {
    recordingMeeting();
    quitting->requestQuit();
    loop.runUntilIdle();
    ASSERT_TRUE(question());
    quitting->sessionEnding();
    quitting->requestQuit();
    settleUntilTerminated();
    EXPECT_FALSE(model->activeID.get());
    EXPECT_EQ(endedAtOnce, 1);
}

TEST_F(QuitCoordinatorTest, ProcessingAfterAStopEndsAtOnce) {
    recordingMeeting();
    // The quit comes while the stopped recording is transcribed.
    ai.onTranscribe = [this] {
        if (terminated == 0) quitting->requestQuit();
    };
    run(model->stop(RecordingStopIntent::keep, true));
    ASSERT_FALSE(ai.transcriptions.empty());
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(question());
    EXPECT_TRUE(events("quit.stoppingRecording").empty());
}

TEST_F(QuitCoordinatorTest, TheAudioCheckAloneAsksAboutTheCheck) {
    model->diagnosticRunning.set(true);
    quitting->requestQuit();
    loop.runUntilIdle();
    ASSERT_TRUE(question());
    EXPECT_EQ(question()->prompt().title, "Stop the audio check and quit?");
}

TEST_F(QuitCoordinatorTest, AStopThatDoesNotFinishInEightSecondsQuitsAllTheSame) {
    // A recording that never finishes starting keeps the model's quit waiting.
    const UUID stuck = newMeeting();
    model->startingID.set(stuck);
    quitting->sessionEnding();
    quitting->requestQuit();
    loop.runUntilIdle();
    loop.advance(QuitCoordinator::stopLimit - 0.1);
    EXPECT_EQ(terminated, 0);
    loop.advance(0.2);
    // The teardown, not an immediate end: a stop that ran out of time may still be writing.
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(endedAtOnce, 0);
    EXPECT_EQ(events("quit.stopTimedOut").size(), 1u);
    model->startingID.set(std::nullopt);
}

// At the session's end the stop fits in what logind waits for the app, less a margin for the
// saves after it; a quit the person confirmed keeps its 8 s.
TEST_F(QuitCoordinatorTest, AtTheSessionsEndTheStopFitsInLogindsWait) {
    struct Case {
        std::optional<double> logindWaits;
        bool sessionEnding;
        double allowed;
    };
    for (const Case& c : {Case{5, true, 4}, Case{2, true, 1}, Case{0.5, true, 0.5}, Case{90, true, 8},
                          Case{std::nullopt, true, 8}, Case{2, false, 8}}) {
        EXPECT_EQ(QuitCoordinator::stopLimitFor(c.sessionEnding, c.logindWaits), c.allowed);
    }
    // A recording that never finishes starting keeps the model's quit waiting past logind's 2 s.
    sessionLimit_ = 2;
    const UUID stuck = newMeeting();
    model->startingID.set(stuck);
    quitting->sessionEnding();
    quitting->requestQuit();
    loop.runUntilIdle();
    loop.advance(0.9);
    EXPECT_EQ(terminated, 0);
    loop.advance(0.2);
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(events("quit.stopTimedOut").size(), 1u);
    model->startingID.set(std::nullopt);
}

// The update wrapper's answer comes first: a refusal keeps the app running; a cancelled staged
// update goes before the app ends (or, while recording, before the recording is stopped); an
// idle quit puts the waiting update in place and ends once that is done.
TEST_F(QuitCoordinatorTest, TheUpdateWrappersAnswerDecidesFirst) {
    using Answer = QuitCoordinator::UpdateAnswer;
    struct Case {
        const char* name;
        Answer answer;
        bool recording;
        int terminated;
        int cancelled;
        int installed;
    };
    const Case cases[] = {
        {"refused", Answer::refuse, false, 0, 0, 0},
        {"refused while recording", Answer::refuse, true, 0, 0, 0},
        {"cancel while idle", Answer::cancelStagedInstall, false, 1, 1, 0},
        {"cancel while recording", Answer::cancelStagedInstall, true, 1, 1, 0},
        {"proceed while idle", Answer::proceed, false, 1, 0, 1},
        {"proceed while recording", Answer::proceed, true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeCoordinator(model);
        terminated = 0;
        // The installation ends only when the test says so: the app must wait for it.
        FakeQuitUpdates updates;
        updates.answer = c.answer;
        const int& cancelled = updates.cancelled;
        const int& installed = updates.installed;
        Completion<bool>& installDone = updates.installDone;
        quitting->setUpdates(&updates);
        std::optional<UUID> id;
        if (c.recording) id = recordingMeeting();
        quitting->requestQuit();
        loop.runUntilIdle();
        if (question()) {
            // Nothing is cancelled before the person agrees to stop.
            EXPECT_EQ(cancelled, 0);
            answer(0);
        }
        if (installed > 0) {
            EXPECT_EQ(terminated, 0);
            installDone.complete(true);
        }
        if (c.terminated > 0) settleUntilTerminated();
        loop.runUntilIdle();
        EXPECT_EQ(terminated, c.terminated);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_EQ(installed, c.installed);
        if (id) {
            EXPECT_EQ(model->activeID.get().has_value(), c.terminated == 0);
            if (model->activeID.get()) run(model->stop(RecordingStopIntent::keep, false));
        }
    }
}

// A meeting that still cannot be saved when the person quits is named, with why and what they
// can do; staying keeps the app and the change, and once space is freed the next quit saves
// it and ends without asking.
TEST_F(QuitCoordinatorTest, AMeetingThatStillCannotBeSavedIsNamedAtTheQuitAndStayingKeepsIt) {
    const UUID id = newMeeting();
    change(id, [](Meeting& m) { m.title = "Standup"; });
    store->finishWrites();
    fillDiskUnder(id);
    change(id, [](Meeting& m) { m.roughNotes = "Typed on a full disk."; });
    store->finishWrites();
    ASSERT_FALSE(store->isSaved(id));

    quitting->requestQuit();
    loop.runUntilIdle();
    ASSERT_TRUE(question());
    EXPECT_EQ(raised, 1);
    const Prompt& asked = question()->prompt();
    EXPECT_EQ(asked.title, "Changes to \u201cStandup\u201d could not be saved");
    EXPECT_EQ(asked.message,
              "The disk that holds the library is full. Free some space, then quit again: Nolt saves the changes "
              "before it quits. If you quit now, these changes are lost.");
    ASSERT_EQ(asked.buttons.size(), 2u);
    EXPECT_EQ(asked.buttons[UnsavedAtQuit::quitAnyway].label, "Quit Anyway");
    EXPECT_EQ(asked.buttons[UnsavedAtQuit::stay].label, "Stay");
    // A second quit while the question is up asks nothing more.
    quitting->requestQuit();
    loop.runUntilIdle();
    EXPECT_EQ(prompts.waiting(), 0u);
    answer(UnsavedAtQuit::stay);
    EXPECT_EQ(terminated, 0);
    EXPECT_EQ(meeting(id).roughNotes, "Typed on a full disk.");
    EXPECT_EQ(events("quit.cancelledUnsaved").size(), 1u);

    freeSpace();
    quitting->requestQuit();
    loop.runUntilIdle();
    EXPECT_FALSE(question());
    EXPECT_EQ(terminated, 1);
    EXPECT_NE(meetingFile(id).find("Typed on a full disk."), std::string::npos);
}

// Whoever quits, a meeting still unsaved is never passed over in silence: the person who
// chooses "Quit Anyway" loses it knowingly, a stop for quitting asks once the recording is
// saved, and the session's end, with no one to ask, ends as before (the teardown names it).
TEST_F(QuitCoordinatorTest, AnUnsavedMeetingIsAskedAboutByEveryQuitThatHasSomeoneToAsk) {
    struct Case {
        const char* name;
        bool recording;
        bool sessionEnds;
        // The answer to the question about the unsaved meeting, when it comes.
        std::optional<std::size_t> answer;
        int terminated;
        int endedAtOnce;
    };
    const Case cases[] = {
        {"quit anyway", false, false, UnsavedAtQuit::quitAnyway, 1, 0},
        {"stop and quit, then stay", true, false, UnsavedAtQuit::stay, 0, 0},
        {"stop and quit, then quit anyway", true, false, UnsavedAtQuit::quitAnyway, 1, 0},
        {"the session ends", false, true, std::nullopt, 1, 0},
        {"the session ends while recording", true, true, std::nullopt, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeCoordinator(model);
        terminated = 0;
        endedAtOnce = 0;
        const std::size_t discarded = events("quit.unsavedDiscarded").size();
        const UUID id = c.recording ? recordingMeeting() : newMeeting();
        fillDiskUnder(id);
        change(id, [&](Meeting& m) { m.title = c.name; });
        store->finishWrites();
        ASSERT_FALSE(store->isSaved(id));
        if (c.sessionEnds) quitting->sessionEnding();
        quitting->requestQuit();
        loop.runUntilIdle();
        if (c.recording && !c.sessionEnds) answer(0);
        if (c.answer) {
            settle([&] { return question() && question()->prompt().title.starts_with("Changes to"); });
            EXPECT_EQ(question()->prompt(), UnsavedAtQuit::prompt(UnsavedAtQuit::entries(*store)));
            answer(*c.answer);
        } else {
            settleUntilTerminated();
            EXPECT_FALSE(question());
        }
        loop.runUntilIdle();
        EXPECT_EQ(terminated, c.terminated);
        EXPECT_EQ(endedAtOnce, c.endedAtOnce);
        EXPECT_FALSE(model->activeID.get());
        EXPECT_FALSE(quitting->stopping() && terminated + endedAtOnce == 0);
        EXPECT_EQ(events("quit.unsavedDiscarded").size() - discarded, c.answer == UnsavedAtQuit::quitAnyway ? 1u : 0u);
        freeSpace();
        store->flushPendingSaves();
    }
}

// The question names every meeting not saved, in the library's order, each cause once, and
// only what helps the next try.
TEST(UnsavedAtQuitText, NamesTheMeetingsWhyAndWhatHelps) {
    const auto failure = [](int number) {
        return StorageError::file(FileError::system(FileOperation::rename, number, "/library/meeting.json"));
    };
    const UUID a = UUID::random();
    const UUID b = UUID::random();
    struct Case {
        const char* name;
        std::vector<UnsavedAtQuit::Entry> entries;
        std::string title;
        std::string message;
    };
    const Case cases[] = {
        {"two on a full disk",
         {{a, "Standup", failure(ENOSPC)}, {b, "Design review", failure(EDQUOT)}},
         "Changes to 2 meetings could not be saved",
         "Not saved: \u201cStandup\u201d and \u201cDesign review\u201d.\nThe disk that holds the library is full. "
         "Free some space, then quit again: Nolt saves the changes before it quits. If you quit now, the changes to "
         "these meetings are lost."},
        {"full and read-only",
         {{a, "Standup", failure(ENOSPC)}, {b, "Design review", failure(EROFS)}, {a, "Retro", failure(ENOSPC)}},
         "Changes to 3 meetings could not be saved",
         "Not saved: \u201cStandup\u201d, \u201cDesign review\u201d and \u201cRetro\u201d.\nThe disk that holds the library "
         "is full. Nolt may not write to the library folder. Free some space and make the library folder writable, "
         "then quit again: Nolt saves the changes before it quits. If you quit now, the changes to these meetings "
         "are lost."},
        {"a document left alone",
         {{a, "Standup", StorageError::document(StorageError::Kind::newerDocument, "meeting.json")}},
         "Changes to \u201cStandup\u201d could not be saved",
         "meeting.json was saved by a newer version of Nolt and was left unchanged. Update Nolt to change it. If you "
         "quit now, these changes are lost."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Prompt prompt = UnsavedAtQuit::prompt(c.entries);
        EXPECT_EQ(prompt.title, c.title);
        EXPECT_EQ(prompt.message, c.message);
        EXPECT_EQ(prompt.buttons[UnsavedAtQuit::stay].role, PromptButton::Role::primary);
        EXPECT_EQ(prompt.buttons[UnsavedAtQuit::quitAnyway].role, PromptButton::Role::destructive);
    }
    EXPECT_EQ(UnsavedAtQuit::logLine({a, "Standup", failure(ENOSPC)}),
              "nolt: the changes to the meeting \"Standup\" (" + a.text() +
                  ") were not saved before Nolt quit: " + failure(ENOSPC).message());
}

}  // namespace
}  // namespace nolt::test
