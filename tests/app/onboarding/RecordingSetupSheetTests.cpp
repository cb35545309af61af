// The recording setup sheet over the app model: the step it opens at, its bounded Back and
// Continue, and what each way of leaving does to the waiting recording.
#include "app/onboarding/RecordingSetupSheet.h"

#include "app/pipeline/AppModelFixture.h"

namespace nolt::test {
namespace {

class RecordingSetupSheetTest : public AppModelFixture {
public:
    void SetUp() override {
        AppModelFixture::SetUp();
        sheet = std::make_unique<RecordingSetupSheet>(*model, loop, recordingDefaults);
    }
    // A start request that the gate sends through the sheet.
    UUID waiting() {
        const UUID id = newMeeting();
        model->requestStart(id);
        loop.runUntilIdle();
        EXPECT_TRUE(sheet->open());
        EXPECT_FALSE(model->startingID.get());
        return id;
    }
    void storeReceipt() {
        defaults.set(
            AudioCheckReceipt::defaultsKey,
            R"({"checkedAt":1,"executableFingerprint":")" + std::string(64, 'a') +
                R"(","microphoneLevel":0.1,"systemLevel":0.1,"routeIdentity":{"inputUID":"room.monitor","outputUID":"speakers"}})");
    }
    std::unique_ptr<RecordingSetupSheet> sheet;
};

TEST_F(RecordingSetupSheetTest, ItOpensAtTheCheckWithoutAReceiptAtTranscriptionWithOneAndAtTheMicrophoneWithout) {
    waiting();
    EXPECT_EQ(sheet->step.get(), SetupStep::audioCheck);
    sheet->close();

    // A valid receipt; the review flag keeps the gate from recording at once.
    storeReceipt();
    recordingDefaults.set(RecordingChoiceStore::needsReviewKey, true);
    waiting();
    EXPECT_EQ(sheet->step.get(), SetupStep::transcription);
    sheet->flow().press(SetupFlow::Action::next);  // Continue on the last step does nothing
    EXPECT_EQ(sheet->step.get(), SetupStep::transcription);
    sheet->close();

    audioSystem.routeNow.input = {};
    waiting();
    EXPECT_EQ(sheet->step.get(), SetupStep::microphone);
    sheet->flow().back();  // nor Back on the first
    EXPECT_EQ(sheet->step.get(), SetupStep::microphone);
    EXPECT_FALSE(sheet->flow().flow().primaryButtons().empty());
}

TEST_F(RecordingSetupSheetTest, ClosingItDropsTheWaitingRecordingUnstartedAndRemembersNothing) {
    const UUID id = waiting();
    sheet->close();
    loop.runUntilIdle();
    EXPECT_FALSE(sheet->open());
    EXPECT_FALSE(model->pendingRecordingID.get());
    EXPECT_FALSE(model->activeID.get());
    EXPECT_FALSE(RecordingChoiceStore::load(recordingDefaults));
    EXPECT_EQ(recordingDefaults.get<bool>(RecordingChoiceStore::hasSeenSetupKey), true);
    EXPECT_EQ(meeting(id).state, Meeting::State::draft);
}

TEST_F(RecordingSetupSheetTest, StartRecordingStartsTheWaitingMeetingOnceAndRemembersTheChoice) {
    const UUID id = waiting();
    while (sheet->step.get() != SetupStep::transcription) sheet->flow().press(SetupFlow::Action::next);
    const std::vector<SetupFlow::Button> buttons = sheet->flow().flow().primaryButtons();
    ASSERT_EQ(buttons.back().label, "Start recording");
    sheet->flow().press(buttons.back().action);
    settle([&] { return model->activeID.get() == id; });
    EXPECT_FALSE(sheet->open());
    EXPECT_TRUE(RecordingChoiceStore::load(recordingDefaults));
    EXPECT_EQ(captures.size(), 1u);

    // The next start with the same route records at once.
    run(model->stop(RecordingStopIntent::keep, false));
    const UUID next = newMeeting();
    model->requestStart(next);
    settle([&] { return model->activeID.get() == next; });
    EXPECT_FALSE(sheet->open());
}

// The build's fingerprint is the one the app model learned off the main thread, never one hashed
// on the main thread while the sheet is drawn.
TEST_F(RecordingSetupSheetTest, ItsVerdictCountsAReceiptOfTheBuildTheModelKnows) {
    storeReceipt();
    model->refreshAudioRoute();
    const SetupReadiness::Verdict known = sheet->flow().verdict();
    ASSERT_TRUE(SetupReadiness::isReady(known));
    EXPECT_EQ(std::get<SetupReadiness::Ready>(known).checkedAt, Timestamp(1));

    model->setExecutableFingerprint(std::nullopt);
    EXPECT_FALSE(SetupReadiness::isReady(sheet->flow().verdict()));
    model->setExecutableFingerprint(std::string(64, 'b'));
    EXPECT_FALSE(SetupReadiness::isReady(sheet->flow().verdict()));
}

}  // namespace
}  // namespace nolt::test
