// The recording setup sheet: the waiting meeting's capture mode, and what finishing the sheet
// records, clears and starts.
#include "app/pipeline/RecordingSetup.h"

#include "PipelineStore.h"
#include "../capture/MemoryDefaults.h"

namespace nolt {
namespace {

// Drives the setup sheet against a real store and in-memory defaults, with its two callbacks
// replaced by lists. What finishing remembers goes to `remembered`, and each start goes through
// record() to `started`, together with the mode the store held at that moment. Starts are tasks on
// the manual loop, so a test has to run the loop before it reads `started`.
class RecordingSetupTest : public test::PipelineStore {
protected:
    void SetUp() override {
        // The base opens the store, which the services below dereference.
        PipelineStore::SetUp();
        setup = std::make_unique<RecordingSetup>(
            RecordingSetup::Services{.loop = loop,
                                     .store = *store,
                                     .defaults = defaults,
                                     .rememberChoice = [this](MeetingCaptureMode mode) { remembered.push_back(mode); },
                                     .start = [this](UUID id) { return record(id); }},
            MeetingCaptureMode::macCall);
    }

    Task<void> record(UUID id) {
        const Meeting* meeting = store->meeting(id);
        // The mode is read from the store when the start runs, so the list shows whether a change
        // reached the meeting in time. A meeting that is not in the store is noted as macCall.
        started.emplace_back(id, meeting ? meeting->captureMode : MeetingCaptureMode::macCall);
        co_return;
    }

    test::MemoryDefaults defaults;
    std::vector<MeetingCaptureMode> remembered;
    std::vector<std::pair<UUID, MeetingCaptureMode>> started;
    // Declared last and so destroyed first, while the defaults and lists its services refer to
    // still exist.
    std::unique_ptr<RecordingSetup> setup;
};

TEST_F(RecordingSetupTest, TheWaitingMeetingTakesTheLastModeBeforeFinishingStartsIt) {
    const UUID id = add(Meeting(Timestamp(0)));
    setup->open(id);
    setup->changeCaptureMode(MeetingCaptureMode::otherDevice);
    setup->changeCaptureMode(MeetingCaptureMode::macCall);
    setup->changeCaptureMode(MeetingCaptureMode::otherDevice);
    EXPECT_EQ(stored(id).captureMode, MeetingCaptureMode::otherDevice);
    setup->finish(true, true);
    EXPECT_FALSE(setup->showing.get());
    EXPECT_FALSE(setup->pendingID.get());
    EXPECT_TRUE(started.empty());  // the start runs after finish() has returned
    loop.runUntilIdle();
    ASSERT_EQ(started.size(), 1U);
    EXPECT_EQ(started[0], std::pair(id, MeetingCaptureMode(MeetingCaptureMode::otherDevice)));
    // Three changes leave one entry: the choice is remembered on finishing, not on each change.
    EXPECT_EQ(remembered, std::vector<MeetingCaptureMode>{MeetingCaptureMode::otherDevice});
    EXPECT_EQ(defaults.get<bool>("hasSeenRecordingSetup"), true);
}

TEST_F(RecordingSetupTest, FinishingMarksTheSheetSeenWhateverItStartsOrRemembers) {
    struct Case {
        const char* name;
        bool pending;
        bool startPending;
        bool rememberChoice;
        std::size_t starts;
        std::size_t remembers;
    };
    for (const Case& c : {Case{"start asked, nothing waiting", false, true, true, 0, 1},
                          Case{"dismissed", true, false, false, 0, 0},
                          Case{"started without remembering", true, true, false, 1, 0}}) {
        SCOPED_TRACE(c.name);
        // One setup serves all the cases. Without this the flag written by an earlier case would
        // satisfy the check at the end even if finish() had not set it.
        defaults.values.clear();
        started.clear();
        remembered.clear();
        // The case without a waiting meeting asks for a start too, but there is no id to start;
        // its choice is remembered all the same.
        if (c.pending) setup->open(add(Meeting(Timestamp(0))));
        setup->finish(c.startPending, c.rememberChoice);
        loop.runUntilIdle();
        EXPECT_FALSE(setup->showing.get());
        EXPECT_FALSE(setup->pendingID.get());
        EXPECT_EQ(started.size(), c.starts);
        EXPECT_EQ(remembered.size(), c.remembers);
        EXPECT_EQ(defaults.get<bool>("hasSeenRecordingSetup"), true);
    }
}

TEST_F(RecordingSetupTest, AFailedStartReopensTheSheetWithItsErrorWhichFinishingClears) {
    Meeting meeting(Timestamp(0));
    // Differs from the macCall the setup was built with, so the mode shown below must come from
    // the stored meeting.
    meeting.captureMode = MeetingCaptureMode::otherDevice;
    const UUID id = add(std::move(meeting));
    setup->showStartFailure(id, "No microphone is connected.");
    EXPECT_TRUE(setup->showing.get());
    EXPECT_EQ(setup->pendingID.get(), id);
    EXPECT_EQ(setup->captureMode.get(), MeetingCaptureMode::otherDevice);
    // The caller passes only the reason; the setup puts the opening words before it.
    EXPECT_EQ(setup->error.get(), "Recording could not start: No microphone is connected.");
    setup->notice.set("Check the devices.");
    setup->finish(false, false);
    EXPECT_FALSE(setup->error.get());
    EXPECT_FALSE(setup->notice.get());
}

TEST_F(RecordingSetupTest, AWaitingMeetingThatLeftTheStoreOnlyChangesTheShownMode) {
    // This id was never added to the store, so there is no stored mode to show and macCall stays.
    const UUID gone = UUID::random();
    setup->showStartFailure(gone, "Failed.");
    EXPECT_EQ(setup->captureMode.get(), MeetingCaptureMode::macCall);
    setup->changeCaptureMode(MeetingCaptureMode::otherDevice);
    EXPECT_EQ(setup->captureMode.get(), MeetingCaptureMode::otherDevice);
    // The waiting id is handed to the start without a check that the store still has it.
    setup->finish(true, false);
    loop.runUntilIdle();
    ASSERT_EQ(started.size(), 1U);  // what happens to the start is the start's business
    EXPECT_EQ(started[0].first, gone);
}

}  // namespace
}  // namespace nolt
