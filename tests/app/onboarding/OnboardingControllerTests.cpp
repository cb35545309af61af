/*
 * Runs the onboarding controller over the fixture's store, files and defaults, and checks both the
 * state it publishes and the files it leaves behind. A controller takes up its record when it is
 * made, so a test arranges files, defaults and meetings first and then makes one; a second
 * controller over the same folder shows what the first one saved. Events go in through send, which
 * moves the record and writes onboarding.json with the previous version beside it as a backup.
 * openDemo joins this to the library: it reopens a demo that is already there or installs one from
 * the program's folder. The last test drives the same controller through FirstRun and its setup
 * flow.
 */
#include "app/onboarding/FirstRun.h"

#include "app/onboarding/DemoMeeting.h"

#include "app/pipeline/AppModelFixture.h"
#include "app/pipeline/RecordingChoice.h"
#include "support/MeetingFileWriter.h"
#include "support/app/FakeMeetingOpener.h"

#include <fstream>

namespace nolt::test {
namespace {

using Stage = OnboardingState::Stage;
using Kind = OnboardingFlow::Event::Kind;

// No controller is built in SetUp, since what a new one finds on disk and in the store decides its
// first state. Each test makes its own once the scene is ready.
class OnboardingControllerTest : public AppModelFixture {
public:
    std::filesystem::path file() const { return root / "local" / "onboarding.json"; }
    std::filesystem::path backup() const { return root / "local" / "onboarding.backup.json"; }
    // Where the program runs from, and its demo recording beside it once a test ships one.
    std::filesystem::path program() const { return scratch.path(); }
    std::filesystem::path demoAudio() const { return program() / DemoMeeting::resourceName; }

    // Each call gives a new controller over the same store and folders, so calling it twice stands
    // for quitting the program and starting it again.
    std::unique_ptr<OnboardingController> make() {
        return std::make_unique<OnboardingController>(OnboardingController::Services{.loop = loop,
                                                                                     .store = *store,
                                                                                     .files = services.files,
                                                                                     .defaults = recordingDefaults,
                                                                                     .programFolder = program()});
    }

    // The controller made while the store loads the library again, as the running app makes it.
    std::unique_ptr<OnboardingController> makeWhileLoading() {
        std::unique_ptr<OnboardingController> made;
        Subscription loading = store->loading().observe([&] {
            // The observer can also run when the flag turns false, and again on a later load, so
            // it checks the value and builds no second controller.
            if (store->loading().get() && !made) made = make();
        });
        // The subscription has to live until the reload is through, which is why it is held in a
        // local of this function. The result is null if the flag never turned true.
        run(store->reload());
        return made;
    }

    // A file that cannot be opened reads as an empty string, not as an error.
    std::string read(const std::filesystem::path& path) const {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    FakeMeetingOpener opener;
};

TEST_F(OnboardingControllerTest, ANewPersonIsWelcomedOnceTheLibraryLoadedAndNothingIsWritten) {
    struct Case {
        bool meeting;
        bool seenSetup;
        Stage stage;
    };
    for (const Case c :
         {Case{false, false, Stage::welcome}, Case{true, false, Stage::done}, Case{false, true, Stage::done}}) {
        // The cases share one root, so the meeting written by the second must be gone before the
        // third loads the library.
        std::filesystem::remove_all(root / "meetings");
        recordingDefaults.set(RecordingChoiceStore::hasSeenSetupKey, c.seenSetup);
        // Written straight to disk, past the store, so that only the reload below brings it in.
        if (c.meeting) MeetingFileWriter(root).write(Meeting(Timestamp(5)));
        const std::unique_ptr<OnboardingController> onboarding = makeWhileLoading();
        ASSERT_TRUE(onboarding);
        EXPECT_EQ(onboarding->state().get().stage, c.stage) << c.meeting << c.seenSetup;
        // The first stage is worked out from the library and the defaults. It is not saved until
        // an event changes it.
        EXPECT_FALSE(std::filesystem::exists(file()));
    }
}

TEST_F(OnboardingControllerTest, ADamagedFileFallsBackToItsBackupElseCountsAsDone) {
    std::filesystem::create_directories(file().parent_path());
    writeFile(file(), "not json");
    // With no backup to read, a damaged record counts as done, so somebody who has used the
    // program before is not welcomed again.
    EXPECT_EQ(make()->state().get().stage, Stage::done);
    writeFile(backup(), R"({"stage":"setup","setupStep":"transcription"})");
    const std::unique_ptr<OnboardingController> onboarding = make();
    EXPECT_EQ(onboarding->state().get().setupStep, SetupStep::transcription);
    // Falling back to the backup only reads; the damaged file stays as it was until something
    // changes.
    EXPECT_EQ(read(file()), "not json");
    // The next change replaces the unreadable file without backing it up.
    onboarding->send({Kind::back});
    EXPECT_EQ(OnboardingState::decoded(read(file()))->setupStep, SetupStep::audioCheck);
    // The backup still holds the transcription step it was read from. Had the damaged file been
    // moved over it, the last readable record would be lost.
    EXPECT_EQ(OnboardingState::decoded(read(backup()))->setupStep, SetupStep::transcription);
}

TEST_F(OnboardingControllerTest, OnlyChangesAreSavedAndEachSaveKeepsThePreviousFileAsItsBackup) {
    const std::unique_ptr<OnboardingController> onboarding = make();
    ASSERT_EQ(onboarding->state().get().stage, Stage::welcome);
    onboarding->send({Kind::setUpRecording});
    const std::string first = read(file());
    // The first save has no earlier file to keep, so no backup appears yet.
    EXPECT_FALSE(std::filesystem::exists(backup()));
    onboarding->send({Kind::skip});
    const std::string second = read(file());
    EXPECT_EQ(read(backup()), first);
    onboarding->send({Kind::skip});
    // The second skip changes nothing and must not write. If it did, the backup would become a
    // copy of the current file and the setup record before it would be gone.
    EXPECT_EQ(read(file()), second);
    EXPECT_EQ(read(backup()), first);
    EXPECT_EQ(make()->state().get().stage, Stage::done);
}

TEST_F(OnboardingControllerTest, TheDemoIsInstalledOnceReopenedAfterwardsAndItsFailureKept) {
    const std::unique_ptr<OnboardingController> onboarding = make();
    EXPECT_EQ(onboarding->openDemo(), std::nullopt);
    EXPECT_EQ(onboarding->demoError().get(),
              "The demo audio is missing from this copy of Nolt. Reinstall Nolt to try the demo.");
    // A failed install leaves the person on the welcome screen, where the demo can be tried again.
    EXPECT_EQ(onboarding->state().get().stage, Stage::welcome);
    EXPECT_TRUE(store->meetings().get().empty());

    writeFile(demoAudio(), "demo audio bytes");
    const std::optional<UUID> demo = onboarding->openDemo();
    ASSERT_TRUE(demo);
    EXPECT_EQ(onboarding->demoError().get(), std::nullopt);
    EXPECT_EQ(onboarding->state().get().stage, Stage::done);
    EXPECT_EQ(onboarding->state().get().demoMeetingIDs, std::vector<UUID>{*demo});
    EXPECT_EQ(onboarding->state().get().tourStep, 0);
    EXPECT_EQ(store->selectedID().get(), demo);

    // Clearing the selection first shows that openDemo selects the meeting again and does not
    // merely find it still selected.
    store->select(std::nullopt);
    EXPECT_EQ(onboarding->openDemo(), demo);
    EXPECT_EQ(store->meetings().get().size(), 1u);
    EXPECT_EQ(store->selectedID().get(), demo);

    // A demo deleted behind onboarding's back is forgotten at the next load and made anew.
    onboarding->send({Kind::tourNext});
    // Removed through the store, without a meetingDeleted event. The tour had moved on before
    // this, so the later controller has a stored step to clear as well as an id.
    ASSERT_TRUE(store->remove(*demo));
    const std::unique_ptr<OnboardingController> later = makeWhileLoading();
    EXPECT_TRUE(later->state().get().demoMeetingIDs.empty());
    EXPECT_EQ(later->state().get().tourStep, std::nullopt);
    const std::optional<UUID> again = later->openDemo();
    ASSERT_TRUE(again);
    EXPECT_NE(*again, *demo);
}

TEST_F(OnboardingControllerTest, ADemoInstalledBeforeItsIdWasRecordedIsReopenedNotInstalledAgain) {
    writeFile(demoAudio(), "demo audio bytes");
    // Installed past the controller, so its record lists no demo. openDemo has to find this one in
    // the library.
    const std::expected<Meeting, std::string> earlier =
        DemoMeeting::install(*store, services.files, demoAudio(), loop.clock().now());
    ASSERT_TRUE(earlier);
    store->select(std::nullopt);
    const std::unique_ptr<OnboardingController> onboarding = make();
    EXPECT_EQ(onboarding->openDemo(), earlier->id);
    EXPECT_EQ(store->meetings().get().size(), 1u);
    EXPECT_EQ(store->selectedID().get(), earlier->id);
}

TEST_F(OnboardingControllerTest, LeavingTheSetupFlowMarksSetupSeenAndRemembersTheChoice) {
    const std::unique_ptr<OnboardingController> onboarding = make();
    FirstRun firstRun({.onboarding = *onboarding, .model = *model, .defaults = recordingDefaults, .opener = opener},
                      loop);
    EXPECT_TRUE(firstRun.shown());
    firstRun.setUpRecording();
    ASSERT_TRUE(firstRun.showsSetup());
    struct Step {
        std::string counter;
        std::string title;
        bool skip;
        bool back;
        std::string primary;
    };
    const Step steps[] = {
        {"Step 1 of 4", "Let Nolt hear your side of the call", true, true, "Continue"},
        {"Step 2 of 4", "Let Nolt hear the other people", true, true, "Continue"},
        {"Step 3 of 4", "Check that both sides are saved", true, true, "Continue"},
        {"Step 4 of 4", "Choose how Nolt's AI works", false, true, "Finish for now"},
    };
    for (const Step& step : steps) {
        // Taken anew in each round, because a flow describes the step it was made for and the
        // press below moves on to the next.
        const SetupFlow flow = firstRun.flow().flow();
        EXPECT_EQ(flow.counter(), step.counter);
        EXPECT_EQ(flow.header().title, step.title);
        EXPECT_EQ(flow.offersSkip(), step.skip) << step.counter;
        EXPECT_EQ(flow.offersBack(), step.back) << step.counter;
        ASSERT_EQ(flow.primaryButtons().size(), 1u);
        EXPECT_EQ(flow.primaryButtons()[0].label, step.primary);
        // The first three presses lead to the next step; the fourth, "Finish for now", closes the
        // flow.
        firstRun.flow().press(flow.primaryButtons()[0].action);
    }
    EXPECT_FALSE(firstRun.shown());
    EXPECT_EQ(recordingDefaults.get<bool>(RecordingChoiceStore::hasSeenSetupKey), true);
    EXPECT_TRUE(onboarding->state().get().setupCompletedAt);
    // The current recording choice was remembered (or cleared) with the remember switch.
    EXPECT_EQ(recordingDefaults.get<bool>(RecordingChoiceStore::rememberKey), model->rememberRecordingChoice.get());

    // Set up again from the library: Back on the first step does not lead to the welcome screen.
    firstRun.setUpRecording();
    // This time setup began from the done stage, so the first step has nowhere to go back to,
    // unlike in the first round of the loop.
    EXPECT_FALSE(firstRun.flow().flow().offersBack());
    firstRun.flow().skip();
    EXPECT_FALSE(firstRun.shown());
    // Skipping the second run is recorded even though setup was completed before.
    EXPECT_TRUE(onboarding->state().get().skippedAt);
}

}  // namespace
}  // namespace nolt::test
