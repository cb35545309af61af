// The audio check sheet: its screens, the action row, the cards and track rows of a result
// with their buttons, and the technical details copied for support.
#include <gtest/gtest.h>

#include "app/capture/CaptureDiagnosticPresenter.h"

namespace nolt {
namespace {

using Presenter = CaptureDiagnosticPresenter;
using Screen = Presenter::Screen;
using Button = Presenter::SettingsButton;
const AudioArtifact::Source kMicSource = AudioArtifact::Source::microphone;
const AudioArtifact::Source kSystemSource = AudioArtifact::Source::system;
// Both ids are filled in, so this route has an identity. Tests that need a missing device clear
// one side of a copy.
const AudioRoute kRoomRoute{.input = {.id = "room.monitor", .name = "Room"},
                            .output = {.id = "speakers", .name = "Speakers"}};
const CaptureDiagnosticFacts kFacts{.soundServerReachable = true, .systemVersion = "Debian GNU/Linux 12 (bookworm)"};

// With the defaults the track is judged as signal: it has buffers, a file, 8 seconds and a level
// of 0.2. Tests spoil one property at a time; a level of 0.0001 falls below the 0.002 limit and
// makes the track silent.
CaptureDiagnosticTrack track(AudioArtifact::Source source, double level = 0.2) {
    return CaptureDiagnosticTrack{.source = source,
                                  .buffers = 80,
                                  .maxLevel = level,
                                  .file = "/check/" + source.rawValue + ".m4a",
                                  .durationSeconds = 8.0};
}

// Start and end share one route, so a report made here shows no route card unless a test changes
// one of them.
CaptureDiagnosticReport report(std::vector<CaptureDiagnosticTrack> tracks) {
    return CaptureDiagnosticReport{.tracks = std::move(tracks), .routeAtStart = kRoomRoute, .routeAtEnd = kRoomRoute};
}

// The state is neither running nor in error, so what the presenter shows comes from the report.
CaptureDiagnosticState withReport(CaptureDiagnosticReport made) {
    CaptureDiagnosticState state{.route = kRoomRoute};
    state.report = std::move(made);
    return state;
}

// One state moves from idle to busy to running. The expectations on each presenter come before the
// next change to the state, so the test does not depend on whether a presenter keeps a copy.
TEST(CaptureDiagnosticPresenter, ScreensAndTheActionRow) {
    CaptureDiagnosticState state{.route = kRoomRoute,
                                 .routeAdvice = "Match this input to your call app's microphone setting."};
    const Presenter notRun(state, MeetingCaptureMode::thisComputer, kFacts);
    EXPECT_EQ(notRun.screen(), Screen::notRun);
    EXPECT_EQ(notRun.title(), "Check both audio tracks");
    EXPECT_EQ(notRun.startButton(), "Start audio check");
    EXPECT_TRUE(notRun.startEnabled());
    EXPECT_EQ(notRun.countdown(), std::nullopt);
    EXPECT_TRUE(notRun.instructions().has_value());
    // The argument tells whether the details have already been copied, which changes the label.
    // Before a first run there is no button at all, whatever the label would be.
    EXPECT_EQ(notRun.copyButton(false), std::nullopt);
    EXPECT_EQ(notRun.routeLines(),
              (std::vector<std::string>{"Input: Room", "Output: Speakers",
                                        "Match this input to your call app's microphone setting."}));

    // A busy meeting disables the start button. The title changes for another reason, the capture
    // mode, since a call on another device needs the microphone track alone.
    state.meetingBusy = true;
    // An empty device still gets its line, with a phrase in place of the name, so the order of the
    // route lines does not shift.
    state.route.input = {};
    const Presenter busy(state, MeetingCaptureMode::otherDevice, kFacts);
    EXPECT_FALSE(busy.startEnabled());
    EXPECT_EQ(busy.title(), "Check microphone recording");
    EXPECT_EQ(busy.routeLines()[0], "Input: No input selected");

    // The description states the check's length in words.
    for (const auto& [seconds, length] : {std::pair{8, "eight-second test"}, std::pair{10, "ten-second test"}}) {
        state.checkSeconds = seconds;
        for (const MeetingCaptureMode mode : {MeetingCaptureMode::thisComputer, MeetingCaptureMode::otherDevice}) {
            const std::string description = Presenter(state, mode, kFacts).description();
            // The search looks for the length alone, because the rest of the description may
            // differ between the two modes. A failure prints the whole text.
            EXPECT_NE(description.find(length), std::string::npos) << description;
        }
    }

    // checkSeconds is still 10 from the loop above, but the countdown shows secondsRemaining, here
    // 7. While the check runs, the start button and the instructions are absent rather than
    // disabled.
    state.running = true;
    state.secondsRemaining = 7;
    CaptureHealth health;
    health.microphoneBuffers = 12;
    health.systemBuffers = 11;
    state.health = health;
    const Presenter running(state, MeetingCaptureMode::thisComputer, kFacts);
    EXPECT_EQ(running.screen(), Screen::running);
    EXPECT_EQ(running.startButton(), std::nullopt);
    EXPECT_EQ(running.countdown(), "Recording test… 7s left");
    EXPECT_EQ(running.liveCounts(), "Mic: 12 buffers · System: 11 buffers");
    EXPECT_EQ(running.instructions(), std::nullopt);
}

// A receipt is not a report: with the receipt alone the sheet still gives the instructions, which
// carry the time of the last passed check. The wording of the play step follows the capture mode.
TEST(CaptureDiagnosticPresenter, TheRememberedCheckShowsWithTheInstructions) {
    CaptureDiagnosticState state{.route = kRoomRoute};
    state.receipt = AudioCheckReceipt{.checkedAt = Timestamp(800'000'000)};
    const std::optional<Presenter::Instructions> shown =
        Presenter(state, MeetingCaptureMode::otherDevice, kFacts).instructions();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->lastPassedAt, Timestamp(800'000'000));
    EXPECT_EQ(shown->play, "Play a voice through the other device near this computer.");
}

// The error text is the same in both rounds, so the settings button must follow
// soundServerReachable. A reachable server leads to the output settings, an unreachable one to the
// input settings.
TEST(CaptureDiagnosticPresenter, AStartErrorPointsToTheSoundServer) {
    CaptureDiagnosticState state{.route = kRoomRoute};
    state.error = "No sound server is running.";
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable);
        const Presenter presenter(state, MeetingCaptureMode::thisComputer, {.soundServerReachable = reachable});
        EXPECT_EQ(presenter.screen(), Screen::error);
        EXPECT_EQ(presenter.startButton(), "Run check again");
        // With true the label confirms that the copy was made; with false, as in a later test, it
        // offers to copy.
        EXPECT_EQ(presenter.copyButton(true), "Technical details copied");
        const std::optional<Presenter::Card> card = presenter.startErrorCard();
        ASSERT_TRUE(card.has_value());
        EXPECT_EQ(card->title, "Capture could not start");
        EXPECT_EQ(card->detail, "No sound server is running.");
        EXPECT_EQ(card->settings, reachable ? (Button{"Open sound output settings", "ScreenCapture"})
                                            : (Button{"Open sound input settings", "Microphone"}));
    }
}

// The section strings are the second field of the settings buttons in this file. They are compared
// as text, so renaming one in a button without changing this check would open the wrong settings.
TEST(CaptureDiagnosticPresenter, OnlyTheMicrophoneSectionOpensTheInputSettings) {
    EXPECT_TRUE(Presenter::opensInputSettings("Microphone"));
    EXPECT_FALSE(Presenter::opensInputSettings("ScreenCapture"));
    EXPECT_FALSE(Presenter::opensInputSettings("AudioCapture"));
}

// A row is judged from the track's finding, its source, its engine and the capture mode together.
// The cases vary these so that a change to one rule shows up in the row that depends on it.
TEST(CaptureDiagnosticPresenter, TrackRowsJudgeAdviseAndOfferSettings) {
    struct Case {
        const char* what;
        CaptureDiagnosticTrack track;
        MeetingCaptureMode mode;
        std::string_view symbol;
        std::string status;
        bool advice;
        std::optional<Button> settings;
    };
    // Without a file the row must have no play button. systemNoSamples below keeps its file, so it
    // still has one although no buffers arrived: the button follows the file, not the finding.
    CaptureDiagnosticTrack micNoSamples = track(kMicSource);
    micNoSamples.buffers = 0;
    micNoSamples.file.reset();
    CaptureDiagnosticTrack silentStandard = track(kSystemSource, 0.0001);
    // Same silence, other engine: the standard engine gives advice without a button, while the
    // call app engine adds one for the AudioCapture section. With no buffers, the system track
    // points to ScreenCapture instead.
    CaptureDiagnosticTrack silentCallApp = silentStandard;
    silentCallApp.engine = ResolvedSystemAudioEngine::applicationAudio;
    CaptureDiagnosticTrack systemNoSamples = track(kSystemSource);
    systemNoSamples.buffers = 0;
    // The last case reuses silentCallApp in the other mode. What was a warning with advice and a
    // button becomes plain information, because the call's sound is not expected on this computer.
    const Case cases[] = {
        {"a good microphone", track(kMicSource), MeetingCaptureMode::thisComputer, "checkmark.circle.fill",
         "Sound and a playable recording were captured. Play it to confirm the content.", false, std::nullopt},
        {"a microphone without buffers", micNoSamples, MeetingCaptureMode::thisComputer, "exclamationmark.circle",
         "No audio buffers reached Nolt.", true, Button{"Open sound input settings", "Microphone"}},
        {"silent system audio, standard engine", silentStandard, MeetingCaptureMode::thisComputer,
         "exclamationmark.circle", "A recording was saved, but it is nearly silent.", true, std::nullopt},
        {"silent system audio, call app engine", silentCallApp, MeetingCaptureMode::thisComputer,
         "exclamationmark.circle", "A recording was saved, but it is nearly silent.", true,
         Button{"Open sound output settings", "AudioCapture"}},
        {"system audio without buffers", systemNoSamples, MeetingCaptureMode::thisComputer, "exclamationmark.circle",
         "No audio buffers reached Nolt.", true, Button{"Open sound output settings", "ScreenCapture"}},
        {"quiet system audio when the call is elsewhere", silentCallApp, MeetingCaptureMode::otherDevice, "info.circle",
         "Quiet system audio on this computer is expected when the call plays on another device.", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Presenter presenter(withReport(report({c.track})), c.mode, kFacts);
        // The report holds a single track, so its row is at index 0. value() and at() throw if the
        // report or the row is missing, which fails the test instead of reading an absent object.
        const Presenter::TrackRow row = presenter.report().value().tracks.at(0);
        EXPECT_EQ(row.symbol, c.symbol);
        EXPECT_EQ(row.status, c.status);
        EXPECT_EQ(row.advice.has_value(), c.advice);
        EXPECT_EQ(row.settings, c.settings);
        EXPECT_EQ(row.playButton.has_value(), c.track.file.has_value());
    }
}

TEST(CaptureDiagnosticPresenter, ACallOnAnotherDeviceNeedsOnlyTheMicrophone) {
    CaptureDiagnosticState state = withReport(report({track(kMicSource), track(kSystemSource, 0.0001)}));
    // Only the row whose source is playing offers to stop. The other keeps its play label, so the
    // rows can't be told apart by the presence of a file alone.
    state.playingSource = kMicSource;
    const Presenter presenter(state, MeetingCaptureMode::otherDevice, kFacts);
    const Presenter::ReportSection section = presenter.report().value();
    EXPECT_TRUE(section.summary.passed);
    EXPECT_EQ(section.summary.text, "Microphone captured sound");
    EXPECT_EQ(section.tracks[0].playButton, "Stop playback");
    EXPECT_EQ(section.tracks[1].playButton, "Play recording");
    EXPECT_EQ(section.tracks[1].tone, StatusTone::secondary);
    // Both tracks did not pass, so support may want the details.
    EXPECT_EQ(presenter.copyButton(false), "Copy technical details");

    // The same report does not pass when the call is on this computer, because the silent system
    // track now counts. The summary then asks for the steps and another run.
    const Presenter both(state, MeetingCaptureMode::thisComputer, kFacts);
    EXPECT_EQ(both.report()->summary.text, "Follow the steps below, then run the check again");
}

TEST(CaptureDiagnosticPresenter, DisturbancesGetTheirCards) {
    CaptureDiagnosticReport disturbed = report({track(kMicSource), track(kSystemSource)});
    // A count of one also checks the singular wording of the dropped card.
    disturbed.droppedBuffers = 1;
    disturbed.streamError = "The output device went away.";
    // The report's pass rule skips the route comparison when the start is unknown, but the card
    // does not. The two decisions are separate, so changing one must not be assumed to change the
    // other.
    disturbed.routeAtStart.reset();
    // A notice takes the place of the usual engine line, and engineLineIsNotice lets the view tell
    // the two apart. Without a notice the line names the engine, as in the calm report below.
    disturbed.fallbackNotice = "System audio is recorded from the whole output.";
    const Presenter::ReportSection section =
        Presenter(withReport(disturbed), MeetingCaptureMode::thisComputer, kFacts).report().value();
    // An unknown route at the start against a known one at the end shows the route card.
    ASSERT_TRUE(section.routeCard.has_value());
    EXPECT_EQ(section.routeCard->title, "Audio devices changed during the check");
    EXPECT_EQ(section.routeCard->nextStep, "Settle the headset and call-app devices, then run the check again.");
    ASSERT_TRUE(section.droppedCard.has_value());
    EXPECT_EQ(section.droppedCard->detail, "1 audio buffer was dropped.");
    ASSERT_TRUE(section.streamCard.has_value());
    EXPECT_EQ(section.streamCard->detail, "The output device went away.");
    EXPECT_EQ(section.streamCard->settings, (Button{"Open sound output settings", "ScreenCapture"}));
    EXPECT_TRUE(section.engineLineIsNotice);
    EXPECT_EQ(section.engineLine, "System audio is recorded from the whole output.");

    const Presenter::ReportSection calm = Presenter(withReport(report({track(kMicSource), track(kSystemSource)})),
                                                    MeetingCaptureMode::thisComputer, kFacts)
                                              .report()
                                              .value();
    EXPECT_FALSE(calm.routeCard || calm.droppedCard || calm.streamCard);
    EXPECT_EQ(calm.engineLine, "System audio engine: Standard");
    EXPECT_EQ(calm.summary.text, "Both tracks captured sound");
    // Level and duration are printed with fixed decimals: 0.2 becomes 0.200 and 8.0 stays 8.0 s.
    EXPECT_EQ(calm.tracks[0].measurement, "80 buffers · Peak level 0.200 · 8.0 s");
}

// The text is compared whole, so the order and wording of its lines are part of what is checked.
// Values without data get words of their own, such as "none" or "not run", instead of leaving a
// line out.
TEST(CaptureDiagnosticPresenter, TechnicalDetails) {
    const Presenter none(CaptureDiagnosticState{.route = kRoomRoute}, MeetingCaptureMode::thisComputer, kFacts);
    EXPECT_EQ(none.technicalDetails(),
              "Nolt audio check\n"
              "System: Debian GNU/Linux 12 (bookworm)\n"
              "Sound server: reachable\n"
              "System audio engine: Standard\n"
              "Call app audio probe: not run\n"
              "No track report\n"
              "Dropped buffers: 0\n"
              "Start error: none\n"
              "Stream error: none");

    CaptureDiagnosticTrack endless = track(kSystemSource);
    // An infinite duration passes the "longer than 0.25 s" rule, so the finding is
    // levelUnavailable and not noRecording. It still can't be printed as a number, and the details
    // and the track row both call it unreadable.
    endless.durationSeconds = INFINITY;
    endless.maxLevel.reset();
    CaptureDiagnosticReport made = report({track(kMicSource), endless});
    made.engine = ResolvedSystemAudioEngine::applicationAudio;
    // The notice appears in parentheses after the engine's name, so the details keep both the
    // engine used and the fallback.
    made.fallbackNotice = "Fell back.";
    made.droppedBuffers = 2;
    made.streamError = "Stream ended.";
    CaptureDiagnosticState state = withReport(made);
    // This error came from playback after the check, yet it is printed on the start error line.
    // The report stays available beside it, as the last expectation shows.
    state.error = "Could not play the system test: no file.";
    const Presenter presenter(state, MeetingCaptureMode::thisComputer,
                              {.soundServerReachable = false, .systemVersion = "Linux", .probeVerdict = "granted"});
    EXPECT_EQ(presenter.technicalDetails(),
              "Nolt audio check\n"
              "System: Linux\n"
              "Sound server: not reachable\n"
              "System audio engine: Other apps only (beta) (Fell back.)\n"
              "Call app audio probe: granted\n"
              "microphone: signal, 80 buffers, level 0.200, duration 8.0 s\n"
              "system: levelUnavailable, 80 buffers, level unavailable, duration no readable duration\n"
              "Dropped buffers: 2\n"
              "Start error: Could not play the system test: no file.\n"
              "Stream error: Stream ended.");
    EXPECT_EQ(presenter.report()->tracks[1].measurement, "80 buffers · Peak level unavailable · no readable duration");
}

}  // namespace
}  // namespace nolt
