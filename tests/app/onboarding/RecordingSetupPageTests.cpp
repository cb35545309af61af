// The recording setup page: its rules on their own (the system-audio row from the check and the
// devices, the footer's start rule, the engine rows' selection, the whisper status line), then
// the page over the app model (what leaving it does to a waiting recording, the engine choice
// it saves, the microphone it chooses, the stored check it counts).
#include "app/onboarding/RecordingSetupPage.h"

#include "app/onboarding/RecordingSetupPageModel.h"
#include "app/pipeline/AudioCheck.h"
#include "core/text/NumberWords.h"
#include "app/pipeline/AppModelFixture.h"
#include "support/app/FakeMeetingWork.h"
#include "support/app/FakeSpeechModelLoader.h"

namespace nolt::test {
namespace {

using Source = AudioArtifact::Source;
using Mode = MeetingCaptureMode;

// The ordinary case, with a device at each end. Tests that need a missing or different device
// change a copy of it.
const AudioRouteSnapshot kRoute{AudioRouteSnapshot::Device{"room.monitor", "Room microphone"},
                                AudioRouteSnapshot::Device{"speakers", "Speakers"}};

// A finished track whose peak level and length are the two things a case can vary. The buffer
// count is fixed, and nothing is written at the path, because the page's rules work on these
// values alone.
CaptureDiagnosticTrack track(const Source& source, double level, double seconds = 8.0) {
    return {.source = source,
            .buffers = 100,
            .maxLevel = level,
            .file = std::filesystem::path("/tmp/" + source.rawValue + ".m4a"),
            .durationSeconds = seconds};
}

// The starting point for the rule tests: sound server running, both devices present, no check made
// and no recording waiting. Each case then changes only what it is about.
RecordingSetupPage::Inputs inputs() { return {.soundServer = true, .route = kRoute}; }

TEST(RecordingSetupPageTest, TheSystemAudioRowFollowsTheStoredCheckTheReportAndTheDevices) {
    struct Case {
        const char* name;
        RecordingSetupPage::Inputs given;
        const char* status;
        bool ready;
    };
    // Applies one change to a fresh copy of the baseline, so no case can affect another. The
    // parameter is auto because each lambda has a type of its own.
    auto with = [](auto change) {
        RecordingSetupPage::Inputs given = inputs();
        change(given);
        return given;
    };
    // Both tracks at 0.1 pass, but 3 dropped buffers or a changed output hold the same levels back
    // to "listen to confirm". A silent system track is judged by its length: at 8 seconds the
    // recording counts as saved, at 0.2 seconds the check needs attention. For a meeting on
    // another device the row is ready even with no output and no check. The case without a sound
    // server empties the whole baseline, and the row names the server, not the output.
    const std::vector<Case> cases{
        {"devices only", inputs(), "Output found · sound untested", false},
        {"a stored check", with([](auto& in) { in.savedCheckAt = "19 Dec 2026, 10:00"; }), "Last check passed", true},
        {"both heard", with([](auto& in) {
             in.report = {{track(Source::microphone, 0.1), track(Source::system, 0.1)}};
         }),
         "Sound captured", true},
        {"silent call audio, saved", with([](auto& in) {
             in.report = {{track(Source::microphone, 0.1), track(Source::system, 0.0)}};
         }),
         "Recording saved · listen to confirm", false},
        {"silent call audio, too short", with([](auto& in) {
             in.report = {{track(Source::microphone, 0.1), track(Source::system, 0.0, 0.2)}};
         }),
         "Check needs attention", false},
        {"dropped buffers with sound", with([](auto& in) {
             in.report = {.tracks = {track(Source::microphone, 0.1), track(Source::system, 0.1)}, .droppedBuffers = 3};
         }),
         "Recording saved · listen to confirm", false},
        {"the output changed during the check, with sound", with([](auto& in) {
             in.report = {.tracks = {track(Source::microphone, 0.1), track(Source::system, 0.1)},
                          .routeChangedDuringCheck = true};
         }),
         "Recording saved · listen to confirm", false},
        {"the check could not run", with([](auto& in) { in.checkFailed = true; }), "Check needs attention", false},
        {"no output", with([](auto& in) { in.route.output.reset(); }), "No output", false},
        {"no sound server", with([](auto& in) { in = {}; }), "No sound server", false},
        {"another device", with([](auto& in) {
             in.captureMode = Mode::otherDevice;
             in.route.output.reset();
         }),
         "Optional for this meeting", true},
    };
    for (const Case& c : cases) {
        const std::vector<RecordingSetupPage::SourceRow> rows = RecordingSetupPage(c.given).sourceRows();
        // The size is fixed before indexing; row 1 is the one for system audio.
        ASSERT_EQ(rows.size(), 2u) << c.name;
        EXPECT_EQ(rows[1].status, c.status) << c.name;
        EXPECT_EQ(rows[1].ready, c.ready) << c.name;
    }
    RecordingSetupPage::Inputs stored = inputs();
    // The stored time is ready-made text that the page puts into its sentence unchanged.
    stored.savedCheckAt = "19 Dec 2026, 10:00";
    EXPECT_EQ(RecordingSetupPage(stored).sourceRows()[1].detail,
              "Both tracks worked on 19 Dec 2026, 10:00. Recheck after changing audio devices.");
    EXPECT_EQ(RecordingSetupPage(stored).checkButton(), "Run again");
    // With a stored check the hint goes away and the button offers another run.
    EXPECT_FALSE(RecordingSetupPage(stored).checkHint());
}

TEST(RecordingSetupPageTest, TheCheckDescriptionStatesHowLongTheCheckListens) {
    // Built from the constant the check itself uses, so changing the length without the text
    // following it fails here. The leading space stops a match inside a longer number: were the
    // length 8, "twenty-eight-second" would not pass for "eight-second".
    const std::string length = " " + NumberWords::words(AudioCheck::checkSeconds) + "-second ";
    for (const Mode mode : {Mode::thisComputer, Mode::otherDevice}) {
        RecordingSetupPage::Inputs given = inputs();
        given.captureMode = mode;
        const std::string text = RecordingSetupPage(given).checkDescription();
        // The sentence says "test" for a meeting on this computer and "check" for one on another
        // device.
        EXPECT_NE(text.find(length + (mode == Mode::otherDevice ? "check" : "test")), std::string::npos) << text;
    }
}

TEST(RecordingSetupPageTest, StartRecordingNeedsAnInputAndASignOfTheOtherSide) {
    struct Case {
        const char* name;
        std::optional<AudioRouteSnapshot::Device> input;
        std::optional<AudioRouteSnapshot::Device> output;
        Mode mode;
        bool enabled;
    };
    // An input is needed in both modes. An output is needed only when the call runs on this
    // computer: without one, thisComputer disables the button and otherDevice leaves it enabled.
    // No case carries a check result, so an untested output is enough to start.
    const std::vector<Case> cases{
        {"both devices", kRoute.input, kRoute.output, Mode::thisComputer, true},
        {"no input", std::nullopt, kRoute.output, Mode::thisComputer, false},
        {"no output", kRoute.input, std::nullopt, Mode::thisComputer, false},
        {"no output, another device", kRoute.input, std::nullopt, Mode::otherDevice, true},
    };
    for (const Case& c : cases) {
        RecordingSetupPage::Inputs given = inputs();
        given.route = {c.input, c.output};
        given.captureMode = c.mode;
        // The waiting recording is what brings up the two buttons. A rule that is not met disables
        // the start button but does not remove it.
        given.pendingRecording = true;
        const std::vector<RecordingSetupPage::FooterButton> buttons = RecordingSetupPage(given).footerButtons();
        ASSERT_EQ(buttons.size(), 2u) << c.name;
        EXPECT_EQ(buttons[0].label, "Not now") << c.name;
        EXPECT_EQ(buttons[1].label, "Start recording") << c.name;
        EXPECT_EQ(buttons[1].enabled, c.enabled) << c.name;
    }
    // With no recording waiting there is nothing to start or put off, so one button remains.
    const std::vector<RecordingSetupPage::FooterButton> idle = RecordingSetupPage(inputs()).footerButtons();
    ASSERT_EQ(idle.size(), 1u);
    EXPECT_EQ(idle[0].label, "Done");
}

TEST(RecordingSetupPageTest, EarbudsNamedByTheirBrandGetTheHeadsetNote) {
    RecordingSetupPage::Inputs given = inputs();
    // The input stays that of the baseline, so the changed output alone brings up the note.
    given.route = {kRoute.input, AudioRouteSnapshot::Device{"bluez_output.1", "Anna's AirPods"}};
    EXPECT_EQ(RecordingSetupPage(given).headsetNote(),
              "A call app may use its own microphone setting. Match it to the input above, then run the saved-audio "
              "check with your headset connected.");
    EXPECT_FALSE(RecordingSetupPage(inputs()).headsetNote());
}

TEST(RecordingSetupPageTest, TheBuiltInRowIsPocketSphinxAWhisperRowNeedsItsVersionAndAnotherProviderIsNamed) {
    struct Case {
        const char* name;
        ModelChoice choice;
        // In row order: the built-in engine, Whisper v3, Whisper v2.
        std::vector<bool> selected;
        bool namesProvider;
    };
    // The built-in row goes by the provider and ignores the model text, so "auto" and "en-US" both
    // select it, as does the second provider name. A Whisper row needs its exact version: "v9"
    // selects no row, yet it is not reported as another provider either. Only the cloud choice
    // brings up the note.
    const std::vector<Case> cases{
        {"PocketSphinx as this build stores it",
         ModelChoice(AIProvider::onDevice, "auto"),
         {true, false, false},
         false},
        {"PocketSphinx, a language", ModelChoice(AIProvider::onDevice, "en-US"), {true, false, false}, false},
        {"PocketSphinx under the analyzer's name",
         ModelChoice(AIProvider::systemSpeechAnalyzer, "en-US"),
         {true, false, false},
         false},
        {"whisper v3", ModelChoice(AIProvider::whisper, "v3"), {false, true, false}, false},
        {"whisper v2", ModelChoice(AIProvider::whisper, "v2"), {false, false, true}, false},
        {"whisper, another version", ModelChoice(AIProvider::whisper, "v9"), {false, false, false}, false},
        {"a cloud provider", ModelChoice(AIProvider::openAI, "whisper-1"), {false, false, false}, true},
    };
    for (const Case& c : cases) {
        RecordingSetupPage::Inputs given = inputs();
        given.transcription = c.choice;
        const RecordingSetupPage page(given);
        std::vector<bool> selected;
        for (const RecordingSetupPage::EngineRow& row : page.engineRows()) selected.push_back(row.selected);
        // Comparing whole vectors also fixes the number of rows at three.
        EXPECT_EQ(selected, c.selected) << c.name;
        EXPECT_EQ(page.otherProviderNote().has_value(), c.namesProvider) << c.name;
    }
    // Chosen, the built-in row stores PocketSphinx as this build stores it.
    EXPECT_EQ(RecordingSetupPage(inputs()).engineRows()[0].choice, ModelChoice(AIProvider::onDevice, "auto"));

    RecordingSetupPage::Inputs cloud = inputs();
    cloud.transcription = ModelChoice(AIProvider::openAI, "whisper-1");
    // The name in the middle comes from the provider's own display name, so the test fixes the
    // sentence around it and not the name.
    EXPECT_EQ(*RecordingSetupPage(cloud).otherProviderNote(),
              "Your current " + std::string(AIProvider(AIProvider::openAI).displayName()) +
                  " choice remains active. Configure its model and credentials in Settings.");
}

TEST(RecordingSetupPageTest, TheWhisperStatusLineFollowsThePreparationOfTheChosenVersion) {
    using State = WhisperPreparationState;
    using Step = WhisperPreparationStep;
    // The button's presence and its enabled state are separate answers: when the model is ready
    // the button is gone although prepareEnabled is still true, and during a download it is shown
    // but disabled.
    struct Case {
        const char* name;
        State state;
        std::optional<Step> step;
        RecordingSetupPage::Indicator indicator;
        std::string text;
        bool button;
        bool enabled;
    };
    const std::string prepare = "Prepare the model now so your first meeting does not wait for a download.";
    // A fraction of 0.125 is 12.5 percent and is shown as 13%. In the last case v2 is downloading
    // while v3 is chosen: the line says what it says when idle, without v2's progress, but the
    // button is disabled because a preparation is already running. After a failure the button is
    // enabled again for another try.
    const std::vector<Case> cases{
        {"idle", State{}, std::nullopt, RecordingSetupPage::Indicator::none, prepare, true, true},
        {"ready", State::ready("v3"), std::nullopt, RecordingSetupPage::Indicator::ready,
         "Whisper v3 is ready for this session.", false, true},
        {"preparing, no step", State::preparing("v3"), std::nullopt, RecordingSetupPage::Indicator::busy,
         "Preparing Whisper v3. The first download may take several minutes.", true, false},
        {"a half rounds up", State::preparing("v3"), Step{Step::Downloading{0.125}},
         RecordingSetupPage::Indicator::progress,
         "Downloading Whisper v3… 13%. If it stops, try again later; it continues where it left off.", true, false},
        {"loading", State::preparing("v3"), Step{Step::PreparingForThisComputer{}}, RecordingSetupPage::Indicator::busy,
         "Preparing Whisper v3 for this computer…", true, false},
        {"failed", State::failed("v3", "The download stopped."), std::nullopt, RecordingSetupPage::Indicator::failed,
         "The download stopped.", true, true},
        {"another version prepares", State::preparing("v2"), Step{Step::Downloading{0.5}},
         RecordingSetupPage::Indicator::none, prepare, true, false},
    };
    for (const Case& c : cases) {
        RecordingSetupPage::Inputs given = inputs();
        // Every case has v3 chosen, so the version named in the state decides whether the state
        // concerns this page.
        given.transcription = ModelChoice(AIProvider::whisper, "v3");
        given.preparation = c.state;
        given.preparationStep = c.step;
        const RecordingSetupPage page(given);
        ASSERT_TRUE(page.modelStatus()) << c.name;
        EXPECT_EQ(page.modelStatus()->indicator, c.indicator) << c.name;
        EXPECT_EQ(page.modelStatus()->text, c.text) << c.name;
        EXPECT_EQ(page.prepareButton().has_value(), c.button) << c.name;
        EXPECT_EQ(page.prepareEnabled(), c.enabled) << c.name;
    }
    // The baseline does not choose Whisper, so there is no line at all.
    EXPECT_FALSE(RecordingSetupPage(inputs()).modelStatus());
}

// Puts the page model over the fixture's real app model, store and defaults. Only the speech model
// loader and the other meeting work are fakes, so what the page does can be read from the model,
// the settings and the defaults.
class RecordingSetupPageModelTest : public AppModelFixture {
public:
    void SetUp() override {
        // The base has to run first, because the objects below are built on the loop, the model
        // and the defaults it prepares.
        AppModelFixture::SetUp();
        speech = std::make_unique<SpeechModelPreparation>(
            SpeechModelPreparation::Services{.loop = loop, .transcriber = transcriber, .meetingWork = meetingWork});
        page = std::make_unique<RecordingSetupPageModel>(*model, loop, recordingDefaults, *speech);
    }
    // A start request the gate holds back for setup, with the page shown over it.
    UUID waiting() {
        const UUID id = newMeeting();
        model->requestStart(id);
        // The request is handled on the loop, so the waiting id is there only after the loop has
        // run.
        loop.runUntilIdle();
        EXPECT_EQ(model->pendingRecordingID.get(), id);
        page->show();
        return id;
    }
    // No meeting work holds the speech models back here.
    FakeMeetingWork meetingWork;
    // Every preparation succeeds at once.
    FakeSpeechModelLoader transcriber;
    // The page is given this object, so it is declared before the page and destroyed after it. The
    // fakes above it outlive both in the same way.
    std::unique_ptr<SpeechModelPreparation> speech;
    std::unique_ptr<RecordingSetupPageModel> page;
};

TEST_F(RecordingSetupPageModelTest, LeavingItOtherwiseThanByItsFooterDropsTheWaitingRecordingUnstarted) {
    const UUID id = waiting();
    page->close();
    loop.runUntilIdle();
    EXPECT_FALSE(page->open.get());
    EXPECT_FALSE(model->pendingRecordingID.get());
    EXPECT_FALSE(model->activeID.get());
    // Leaving must not store a recording choice either; otherwise dropping the request would count
    // as having answered the setup.
    EXPECT_FALSE(RecordingChoiceStore::load(recordingDefaults));
    // The meeting itself stays in the library, still a draft; only the request to record it is
    // gone.
    EXPECT_EQ(meeting(id).state, Meeting::State::draft);

    // Without a waiting recording, leaving counts recording setup as seen.
    recordingDefaults.remove(RecordingChoiceStore::hasSeenSetupKey);
    // The key was removed just before, so the value found afterwards can only come from this
    // visit.
    page->show();
    page->close();
    EXPECT_EQ(recordingDefaults.get<bool>(RecordingChoiceStore::hasSeenSetupKey), true);
}

TEST_F(RecordingSetupPageModelTest, StartRecordingStartsTheWaitingMeetingAndRemembersTheChoice) {
    const UUID id = waiting();
    const std::vector<RecordingSetupPage::FooterButton> buttons = page->page().footerButtons();
    ASSERT_EQ(buttons.back().label, "Start recording");
    ASSERT_TRUE(buttons.back().enabled);
    // The page is shown with its buttons as values, and pressing one hands its action back to the
    // model. That is the same path a click takes.
    page->press(buttons.back().action);
    // Starting takes several turns of the loop, so the test waits for the active id before it
    // looks at anything else.
    settle([&] { return model->activeID.get() == id; });
    EXPECT_FALSE(page->open.get());
    EXPECT_TRUE(RecordingChoiceStore::load(recordingDefaults));
    // Once started the meeting no longer waits, so the footer is back to its single button.
    EXPECT_EQ(page->page().footerButtons().size(), 1u);
    // No sound check can be started while a recording runs.
    EXPECT_FALSE(page->page().checkEnabled());
}

TEST_F(RecordingSetupPageModelTest, ChoosingTheChosenBuiltInRowAgainKeepsItsLanguage) {
    // The provider is taken from the row itself, so this choice belongs to the built-in row while
    // its language differs from the "auto" the row would store.
    const ModelChoice german(page->page().engineRows()[0].choice.provider(), "de-DE");
    AppSettings settings = store->settings().get();
    settings.device.transcription = german;
    store->setSettings(settings);
    page->show();
    ASSERT_TRUE(page->page().engineRows()[0].selected);
    // Storing the row's own choice here would replace "de-DE" with "auto". Choosing a row that is
    // already selected must therefore write nothing new.
    page->chooseEngine(0);
    EXPECT_EQ(store->settings().get().device.transcription, german);
}

TEST_F(RecordingSetupPageModelTest, TheBuiltInRowStoresPocketSphinxAsThisBuildStoresIt) {
    page->show();
    // Another engine is chosen first because choosing the selected row again keeps what is stored.
    // Only a real change makes row 0 write its own value.
    page->chooseEngine(1);
    page->chooseEngine(0);
    const ModelChoice stored = store->settings().get().device.transcription;
    EXPECT_EQ(stored, ModelChoice(AIProvider::onDevice, "auto"));
    // The stored provider keeps its own name, which differs from the name of the engine the row
    // stands for.
    EXPECT_EQ(stored.providerName(), "On-device (Apple Speech)");
    EXPECT_TRUE(page->page().engineRows()[0].selected);
}

TEST_F(RecordingSetupPageModelTest, AnEngineRowBecomesTheSavedTranscriptionChoice) {
    page->show();
    page->chooseEngine(2);
    EXPECT_EQ(store->settings().get().device.transcription, ModelChoice(AIProvider::whisper, "v2"));
    EXPECT_TRUE(page->page().engineRows()[2].selected);
    // The rows are 0 to 2, so 7 is out of range and must leave the saved choice as it was.
    page->chooseEngine(7);  // no such row
    EXPECT_EQ(store->settings().get().device.transcription, ModelChoice(AIProvider::whisper, "v2"));

    // Preparation goes by the saved choice, so it is v2 that becomes ready and not the version
    // listed first.
    page->prepareWhisper();
    loop.runUntilIdle();
    EXPECT_EQ(speech->whisperPreparation.get(), WhisperPreparationState::ready("v2"));
    // The model is ready, so the button that would prepare it is no longer offered.
    EXPECT_FALSE(page->page().prepareButton());
}

// The Setup and Recording tabs open the page only while no recording starts, runs or stops.
TEST_F(RecordingSetupPageModelTest, ThePageIsNotOfferedWhileARecordingStartsRunsOrStops) {
    EXPECT_TRUE(page->page().checkEnabled());
    // Each of the three ids is set alone and cleared again before the next, which shows that any
    // one of them is enough to block the check.
    for (Published<std::optional<UUID>>* recording : {&model->startingID, &model->activeID, &model->stoppingID}) {
        recording->set(UUID::random());
        EXPECT_FALSE(page->page().checkEnabled());
        recording->set(std::nullopt);
        EXPECT_TRUE(page->page().checkEnabled());
    }
}

TEST_F(RecordingSetupPageModelTest, ChoosingAnInputMakesItTheMicrophoneNoltRecords) {
    // Added before the page is shown, so the list it reads has three entries: the fixture's two
    // and this one at index 2.
    audioSystem.inputsNow.push_back({"usb_mic", "USB microphone"});
    page->show();
    SetupFlowModel& flow = page->check();
    ASSERT_EQ(flow.inputs().size(), 3u);
    EXPECT_EQ(flow.chosenInput(), 0u);
    flow.chooseInput(1);
    // The change goes through the sound system and is not done when chooseInput returns. The
    // chosen index moves to 1 only once it has taken effect.
    settle([&] { return flow.chosenInput() == 1u; });
    EXPECT_EQ(audioSystem.route().input.id, "headset_mic");
    EXPECT_EQ(page->page().microphoneLine(), "Nolt microphone: Headset microphone");
    EXPECT_FALSE(model->recordingSetupError.get());

    // Unplugged since the list was read: the server refuses, the page says so and the
    // microphone stays.
    audioSystem.inputsNow.pop_back();
    // The flow still lists three inputs, so index 2 is valid here even though the device behind it
    // has just been taken away.
    flow.chooseInput(2);
    settle([&] { return model->recordingSetupError.get().has_value(); });
    EXPECT_EQ(page->page().errorBanner(), (AudioError{AudioError::Kind::noDevice, {}}.message()));
    EXPECT_EQ(flow.chosenInput(), 1u);
    // The refusal also brings the list up to date: it now holds the two devices that remain, and
    // the earlier choice at index 1 still stands.
    EXPECT_EQ(flow.inputs().size(), 2u);
}

TEST_F(RecordingSetupPageModelTest, AStoredCheckCountsOnlyForTheBuildTheModelKnows) {
    // A stored check holds the fingerprint of the program that made it, both levels and the two
    // device ids. Here all of them fit the fixture, so it counts until one is changed.
    defaults.set(
        AudioCheckReceipt::defaultsKey,
        R"({"checkedAt":1,"executableFingerprint":")" + std::string(64, 'a') +
            R"(","microphoneLevel":0.1,"systemLevel":0.1,"routeIdentity":{"inputUID":"room.monitor","outputUID":"speakers"}})");
    page->show();
    EXPECT_EQ(page->page().sourceRows()[1].status, "Last check passed");
    EXPECT_TRUE(page->page().checkPassed());
    // Only the model's fingerprint changes; the stored check stays as it was. The page must notice
    // without being shown again, so it cannot rely on an answer worked out in show.
    model->setExecutableFingerprint(std::string(64, 'b'));
    // What the row says instead depends on the devices, so the test asks only that the old check
    // is no longer claimed.
    EXPECT_NE(page->page().sourceRows()[1].status, "Last check passed");
    EXPECT_FALSE(page->page().checkPassed());
}

}  // namespace
}  // namespace nolt::test
