// The setup flow's rules: the saved-audio verdict, the footer of each step for either host, the
// device steps' lines for a missing sound server, input or output, and the audio check step's
// banner, notices and cards.
#include <gtest/gtest.h>

#include "app/onboarding/AudioCheckStep.h"
#include "app/onboarding/SetupFlow.h"
#include "app/pipeline/AudioCheck.h"
#include "core/text/NumberWords.h"

namespace nolt {
namespace {

using Source = AudioArtifact::Source;
using Mode = MeetingCaptureMode;

// Buffer count and duration are fixed, so tracks made here differ by source, level and whether
// they have a file. The path is only text built from the source's raw value; this helper writes
// nothing there.
CaptureDiagnosticTrack flowTrack(const Source& source, double level, bool file = true) {
    return {.source = source,
            .buffers = 100,
            .maxLevel = level,
            .file = file ? std::optional<std::filesystem::path>("/tmp/" + source.rawValue + ".m4a") : std::nullopt,
            .durationSeconds = 8.0};
}

// The microphone goes first and the system track last. The audio check test relies on that order
// when it drops the system track with `pop_back`.
CaptureDiagnosticReport flowReport(double microphone, double system) {
    return {.tracks = {flowTrack(Source::microphone, microphone), flowTrack(Source::system, system)}};
}

// The UIDs equal those of the devices that `inputs()` puts in its route. `receipt()` stores this
// same identity, so a receipt counts when a case passes this route and stops counting when either
// UID differs.
const AudioRouteIdentity kRoute{.inputUID = "room.monitor", .outputUID = "speakers"};
// Shared by `receipt()` and the `verdict` call in the table below, so the build matches in each
// row and the outcome rests on the report, the failure flag, the route and the mode.
const std::string kFingerprint(64, 'a');

// The two levels differ on purpose for the comparison: a verdict that swapped microphone and
// system would not equal `Ready{Timestamp(100), 0.1, 0.2}`.
AudioCheckReceipt receipt() {
    return {.checkedAt = Timestamp(100),
            .executableFingerprint = kFingerprint,
            .microphoneLevel = 0.1,
            .systemLevel = 0.2,
            .routeIdentity = kRoute};
}

// Covers the order of precedence: a report is judged by its tracks, a failed run without a report
// needs attention, and a stored receipt is consulted after that. A verdict from a report carries
// no check time, while one from a receipt keeps the receipt's.
TEST(SetupReadinessTest, TheVerdictFollowsTheReportElseAValidReceipt) {
    using namespace SetupReadiness;
    struct Case {
        const char* name;
        std::optional<CaptureDiagnosticReport> report;
        bool failed;
        std::optional<AudioCheckReceipt> receipt;
        std::optional<AudioRouteIdentity> route;
        Mode mode;
        Verdict expected;
    };
    // Differs from `kRoute` in the input alone, which is enough to make the receipt not count.
    const AudioRouteIdentity otherRoute{.inputUID = "headset", .outputUID = "speakers"};
    // The first row passes a valid receipt together with a failed check, so it shows that the
    // failure wins, with no source blamed. In the track rows 0.1 counts as heard and 0.0001 as
    // silent. For another device the system track is left out of the decision, and its level is
    // given as 0 rather than the measured 0.0001.
    const std::vector<Case> cases{
        {"the check could not run", std::nullopt, true, receipt(), kRoute, Mode::thisComputer, NeedsAttention{}},
        {"nothing yet", std::nullopt, false, std::nullopt, kRoute, Mode::thisComputer, NotChecked{}},
        {"a receipt of another route", std::nullopt, false, receipt(), otherRoute, Mode::thisComputer, NotChecked{}},
        {"a receipt without a route", std::nullopt, false, receipt(), std::nullopt, Mode::thisComputer, NotChecked{}},
        {"a valid receipt", std::nullopt, false, receipt(), kRoute, Mode::thisComputer,
         Ready{Timestamp(100), 0.1, 0.2}},
        {"both tracks heard", flowReport(0.1, 0.2), false, std::nullopt, kRoute, Mode::thisComputer,
         Ready{std::nullopt, 0.1, 0.2}},
        {"silent call audio", flowReport(0.1, 0.0001), false, std::nullopt, kRoute, Mode::thisComputer,
         NeedsAttention{{Source::system}}},
        {"silent call audio, another device", flowReport(0.1, 0.0001), false, std::nullopt, kRoute, Mode::otherDevice,
         Ready{std::nullopt, 0.1, 0}},
        {"silent microphone, another device", flowReport(0.0001, 0.1), false, std::nullopt, kRoute, Mode::otherDevice,
         NeedsAttention{{Source::microphone}}},
        {"both silent", flowReport(0.0001, 0.0001), false, std::nullopt, kRoute, Mode::thisComputer,
         NeedsAttention{{Source::microphone, Source::system}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(verdict(c.report, c.failed, c.receipt, kFingerprint, c.route, c.mode), c.expected) << c.name;
    }
}

// A healthy starting point: sound server present, input and output both set. The verdict is left
// at its default, which is not ready, so tests that need another verdict or a missing device
// change the returned copy.
SetupFlow::Inputs inputs(SetupStep step, bool pending = false) {
    return {.step = step,
            .pendingRecording = pending,
            .soundServer = true,
            .route = {.input = AudioRouteSnapshot::Device{"room.monitor", "Room"},
                      .output = AudioRouteSnapshot::Device{"speakers", "Speakers"}},
            .transcriptionEngine = "PocketSphinx"};
}

// Flattens the footer into one list so that a case can compare it whole. The first three texts are
// written here and stand for a flag being true; the primary buttons' labels come from the flow
// itself, in its own order.
std::vector<std::string> labels(const SetupFlow& flow) {
    std::vector<std::string> shown;
    if (flow.offersSkip()) shown.push_back("Skip for now");
    if (flow.offersBack()) shown.push_back("Back");
    if (flow.offersDecideLater()) shown.push_back("Decide AI later");
    for (const SetupFlow::Button& button : flow.primaryButtons()) shown.push_back(button.label);
    return shown;
}

TEST(SetupFlowTest, EachStepsFooterForEitherHost) {
    using Labels = std::vector<std::string>;
    struct Case {
        SetupStep step;
        bool pending;
        // Matters on the microphone step, which is the first: Back appears there when the host
        // allows it. The later steps offer Back in the rows below although this is false.
        bool backFromFirst;
        Labels footer;
    };
    // Without a waiting recording the last step offers to decide later or finish; with one, it
    // offers "Not now" and "Start recording" instead. "Finish for now" follows from the default
    // verdict, which is not ready.
    const std::vector<Case> cases{
        {SetupStep::microphone, false, false, Labels{"Skip for now", "Continue"}},
        {SetupStep::microphone, false, true, Labels{"Skip for now", "Back", "Continue"}},
        {SetupStep::systemAudio, true, false, Labels{"Skip for now", "Back", "Continue"}},
        {SetupStep::audioCheck, false, false, Labels{"Skip for now", "Back", "Continue"}},
        {SetupStep::transcription, false, false, Labels{"Back", "Decide AI later", "Finish for now"}},
        {SetupStep::transcription, true, false, Labels{"Back", "Not now", "Start recording"}},
    };
    for (const Case& c : cases) {
        SetupFlow::Inputs given = inputs(c.step, c.pending);
        given.canGoBackFromFirst = c.backFromFirst;
        EXPECT_EQ(labels(SetupFlow(given)), c.footer) << rawText(c.step) << c.pending;
    }

    // The same inputs as the "Finish for now" row except for the verdict. An empty `Ready`,
    // without time or levels, is enough to change the label and remove the warning.
    SetupFlow::Inputs ready = inputs(SetupStep::transcription);
    ready.verdict = SetupReadiness::Ready{};
    EXPECT_EQ(SetupFlow(ready).primaryButtons().back().label, "Finish");
    EXPECT_FALSE(SetupFlow(ready).transcriptionWarning());

    // While a check runs only Continue waits; Start recording needs a microphone; Return never starts it.
    SetupFlow::Inputs running = inputs(SetupStep::audioCheck);
    // Index 0 is Continue here, since the audio check row above shows it as this step's sole
    // primary button.
    running.diagnosticRunning = true;
    EXPECT_FALSE(SetupFlow(running).primaryButtons()[0].enabled);
    // With a recording waiting, the primary buttons are "Not now" and then "Start recording", so
    // `back()` picks the start button.
    SetupFlow::Inputs noInput = inputs(SetupStep::transcription, true);
    noInput.route.input.reset();
    const SetupFlow::Button start = SetupFlow(noInput).primaryButtons().back();
    EXPECT_FALSE(start.enabled);
    EXPECT_FALSE(start.isDefault);
    // A disabled button still carries its action, so whoever handles presses has to look at
    // `enabled` as well.
    EXPECT_EQ(start.action, SetupFlow::Action::finishStart);
}

// The notice stays set when the error is added, so the second comparison proves precedence and not
// mere replacement. The flag in `Message` is false for a notice and true for an error.
TEST(SetupFlowTest, TheErrorWinsOverTheNoticeAndTheWarningFollowsTheWaitingRecording) {
    SetupFlow::Inputs given = inputs(SetupStep::transcription, true);
    given.notice = "Your audio setup changed. Confirm where the call is playing and recheck the sound.";
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(SetupFlow(given).message(), (SetupFlow::Message{*given.notice, false}));
    given.error = "Recording could not start: the sound server refused.";
    EXPECT_EQ(SetupFlow(given).message(), (SetupFlow::Message{*given.error, true}));
    EXPECT_EQ(SetupFlow(given).transcriptionWarning(),
              "Recording hasn't passed the saved-audio check yet. You can still record; check the capture receipt "
              "afterwards.");
    EXPECT_EQ(SetupFlow(given).transcriptionLine(),
              "Transcription uses PocketSphinx. Change it anytime in Settings → AI & cost.");
}

TEST(SetupFlowTest, TheDeviceStepsNameWhatIsRecordedOrWhatToDo) {
    // `server`, `input` and `output` say what is present; the two texts are what each device step
    // must then show. The good flag is checked for the microphone alone.
    struct Case {
        const char* name;
        bool server;
        bool input;
        bool output;
        SetupReadiness::Verdict verdict;
        std::string microphone;
        bool microphoneGood;
        std::string system;
    };
    // Both device steps must show this one constant when the sound server is missing, so its
    // wording can change without touching the table.
    const std::string missing(SetupFlow::soundServerMissing);
    const std::vector<Case> cases{
        {"no sound server", false, false, false, SetupReadiness::NotChecked{}, missing, false, missing},
        {"no input", true, false, true, SetupReadiness::NotChecked{}, "No microphone is available to the sound server.",
         false, "Nolt records what plays on \u2068Speakers\u2069. The next screen checks that sound really arrives."},
        {"no output", true, true, false, SetupReadiness::NotChecked{},
         "Nolt records \u201C\u2068Room\u2069\u201D. The saved-audio check in two steps confirms Nolt really hears you.",
         true, "No sound output is available, so there is no call sound to record."},
        {"the check did not hear other apps", true, true, true, SetupReadiness::NeedsAttention{{Source::system}},
         "Nolt records \u201C\u2068Room\u2069\u201D. The saved-audio check in two steps confirms Nolt really hears you.",
         true, "The last check did not hear other apps. The next screen shows how to fix it."},
        {"confirmed", true, true, true, SetupReadiness::Ready{},
         "Nolt records \u201C\u2068Room\u2069\u201D. The saved-audio check in two steps confirms Nolt really hears you.",
         true, "Confirmed: Nolt saved audible sound from other apps."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh for each row, so a device reset in one row is present again in the next.
        // The step stays at the microphone even for the system audio line: both statuses are read
        // from one flow.
        SetupFlow::Inputs given = inputs(SetupStep::microphone);
        given.soundServer = c.server;
        if (!c.input) given.route.input.reset();
        if (!c.output) given.route.output.reset();
        given.verdict = c.verdict;
        const SetupFlow flow(given);
        EXPECT_EQ(flow.microphoneStatus().text, c.microphone);
        EXPECT_EQ(flow.microphoneStatus().good, c.microphoneGood);
        EXPECT_EQ(flow.systemAudioStatus().text, c.system);
    }
}

TEST(SetupFlowTest, TheMicrophoneSentenceReadsWellForAnyDeviceName) {
    const std::string tail = ". The saved-audio check in two steps confirms Nolt really hears you.";
    // A generic name gives "your microphone" without quotes; the match ignores case and
    // surrounding spaces, as "  microphone " shows. It needs the whole name: "USB Microphone"
    // contains the word and is still quoted. An empty name also falls back to the generic
    // sentence.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Microphone", "Nolt records your microphone"},
        {"  microphone ", "Nolt records your microphone"},
        {"Built-in Audio", "Nolt records your microphone"},
        {"Default", "Nolt records your microphone"},
        {"", "Nolt records your microphone"},
        {"Jabra Evolve2 65", "Nolt records \u201C\u2068Jabra Evolve2 65\u2069\u201D"},
        {"Monitor of Room", "Nolt records \u201C\u2068Monitor of Room\u2069\u201D"},
        {"USB Microphone", "Nolt records \u201C\u2068USB Microphone\u2069\u201D"},
    };
    for (const auto& [name, sentence] : cases) {
        SCOPED_TRACE(name);
        SetupFlow::Inputs given = inputs(SetupStep::microphone);
        given.route.input = AudioRouteSnapshot::Device{"mic", name};
        EXPECT_EQ(SetupFlow(given).microphoneStatus().text, sentence + tail);
    }
}

// The audio check step's header states the check's length in words, in either capture mode.
TEST(SetupFlowTest, TheAudioCheckHeaderStatesHowLongTheCheckListens) {
    // Built from the check's own constant, so the expected text follows a change of its length.
    const std::string length =
        NumberWords::withArticle(AudioCheck::checkSeconds, true) + "-second test. Say a few words";
    for (const Mode mode : {Mode::thisComputer, Mode::otherDevice}) {
        SetupFlow::Inputs given = inputs(SetupStep::audioCheck);
        given.captureMode = mode;
        // Compares the beginning alone, which leaves the rest of the header free to differ between
        // the modes.
        EXPECT_TRUE(SetupFlow(given).header().text.starts_with(length)) << SetupFlow(given).header().text;
    }
}

// One `given` is changed step by step through the whole test, so each block starts from what the
// blocks before it left. Moving a block can change what later assertions see.
TEST(AudioCheckStepTest, TheBannerRunControlAndCardsFollowTheCheck) {
    AudioCheckStep::Inputs given{.mode = Mode::thisComputer};
    EXPECT_EQ(AudioCheckStep(given).banner().text,
              "Not checked yet. Nolt only says Ready after it measures real sound on both tracks.");
    EXPECT_EQ(AudioCheckStep(given).runButton(), "Start " + std::to_string(AudioCheck::checkSeconds) + "-second check");

    // While the check runs, the countdown replaces the run button, which becomes an empty
    // optional.
    given.running = true;
    given.secondsRemaining = 5;
    EXPECT_EQ(AudioCheckStep(given).countdown(), "Listening… 5 seconds left. Keep talking and keep the sound playing.");
    EXPECT_FALSE(AudioCheckStep(given).runButton());

    given.running = false;
    // The verdict is an input separate from the report, so it is set by hand to agree with the
    // silent system track.
    given.report = flowReport(0.1, 0.0001);
    given.report->droppedBuffers = 2;
    // Decides the play buttons: the card of the source now playing says "Stop" and the other says
    // "Play".
    given.playingSource = Source::microphone;
    given.verdict = SetupReadiness::NeedsAttention{{Source::system}};
    const AudioCheckStep step(given);
    EXPECT_EQ(step.banner().text, "Not ready yet. See what to fix below.");
    EXPECT_EQ(step.runButton(), "Run the check again");
    ASSERT_EQ(step.notices().size(), 1u);
    EXPECT_EQ(step.notices()[0].text,
              "Some audio could not be saved (2 buffers). Close demanding apps and run the check again.");
    const std::vector<AudioCheckStep::Card> cards = step.cards();
    // An ASSERT, because the lines below index both cards and would read past the end if one were
    // missing.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].title, "Your microphone");
    EXPECT_EQ(cards[0].playButton, "Stop");
    EXPECT_TRUE(cards[0].good);
    EXPECT_EQ(cards[1].title, "Other apps (call audio)");
    EXPECT_EQ(cards[1].finding, "A recording was saved, but it is nearly silent.");
    EXPECT_EQ(cards[1].playButton, "Play");
    EXPECT_FALSE(cards[1].good);

    // Another device: only the microphone's card, ready although the computer's sound is quiet.
    given.mode = Mode::otherDevice;
    // Clears the count behind the earlier notice, so that dropped buffers play no part in the
    // remaining checks.
    given.report->droppedBuffers = 0;
    given.verdict = SetupReadiness::Ready{};
    // The report still holds both tracks, so it is the mode that removes the system card.
    EXPECT_EQ(AudioCheckStep(given).cards().size(), 1u);
    EXPECT_EQ(AudioCheckStep(given).banner().text, "Ready. Nolt saved audible sound from the microphone.");

    // One track only, on this computer; and a check that could not run.
    given.mode = Mode::thisComputer;
    // Removes the system track, which `flowReport` puts last.
    given.report->tracks.pop_back();
    EXPECT_EQ(AudioCheckStep(given).notices().back().text,
              "The check could not inspect both audio tracks. Run it again.");
    // The report goes before the error is set, which gives the state of a check that never
    // produced one. The error alone is enough for the button to say "again" instead of "Start".
    given.report.reset();
    given.error = "No microphone is connected.";
    EXPECT_EQ(AudioCheckStep(given).errorLines()[0].text, "The check could not run: No microphone is connected.");
    EXPECT_EQ(AudioCheckStep(given).runButton(), "Run the check again");
}

}  // namespace
}  // namespace nolt
