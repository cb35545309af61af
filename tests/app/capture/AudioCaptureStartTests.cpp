// Starting a run: the order of the sources, the fallbacks from the call app's own audio, and
// what a start that got nothing running leaves behind.
#include "CaptureFixture.h"

namespace nolt::test {
namespace {

using Mic = CapturePlan::Microphone;
using Tap = SystemAudioTapFailure;
// The two system audio engines the plans below are built from. In the call log the first one shows
// up as "start tap", the second as "start screen" or "start screen+mic".
constexpr auto tapEngine = ResolvedSystemAudioEngine::applicationAudio;
constexpr auto standardEngine = ResolvedSystemAudioEngine::outputMonitor;

class AudioCaptureStart : public CaptureFixture {};

// Each source notes its start in the shared call log, so comparing the whole log checks which
// sources run as well as their order.
TEST_F(AudioCaptureStart, startsTheSourcesInTheirOrder) {
    struct Case {
        CapturePlan plan;
        CallLog calls;
    };
    // A standard stream microphone comes with the screen source, hence one "start screen+mic" for
    // both. An audio engine microphone is a source of its own and normally starts second. With its
    // flag set to true it logs "start mic vp" and must come before the screen source. The last
    // plan has false as its third value, so no tap is started although the plan names that engine.
    const Case cases[] = {
        {{standardEngine, Mic::standardStream(), true}, {"start screen+mic"}},
        {{standardEngine, Mic::audioEngine(false), true}, {"start screen", "start mic"}},
        {{standardEngine, Mic::audioEngine(true), true}, {"start mic vp", "start screen"}},
        {{tapEngine, Mic::audioEngine(false), true}, {"start tap", "start mic"}},
        {{tapEngine, Mic::audioEngine(false), false}, {"start mic"}},
    };
    for (const Case& c : cases) {
        // The log outlives a case and also takes the stop lines of the capture before, so it has
        // to be emptied before the next start is compared.
        sources.calls->clear();
        auto capture = make(c.plan);
        ASSERT_TRUE(capture->start());
        EXPECT_EQ(*sources.calls, c.calls);
        // Without a fallback the active plan is the very plan that was asked for.
        EXPECT_EQ(capture->activePlan(), c.plan);
        capture->stop();
    }
}

// One plan is followed through both places that report it: the health snapshot and the log event.
TEST_F(AudioCaptureStart, aPlanThatStartsReportsItsEngineAndEchoReduction) {
    auto capture = make({tapEngine, Mic::audioEngine(true), true});
    ASSERT_TRUE(capture->start());
    const CaptureHealth health = capture->snapshot();
    EXPECT_EQ(health.systemAudioEngine, "coreAudioTap");
    EXPECT_EQ(health.systemAudioFallback, std::nullopt);
    EXPECT_FALSE(health.microphoneOnly);
    EXPECT_EQ(health.echoReduction, true);
    const auto engine = eventsNamed("systemAudio.engine");
    ASSERT_EQ(engine.size(), 1u);
    // The text searched for spans three neighbouring fields, so it fixes their order in the log
    // line as well as their values.
    EXPECT_NE(engine[0].find("\"echoReduction\":true,\"engine\":\"Other apps only (beta)\",\"result\":\"asPlanned\""),
              std::string::npos)
        << engine[0];
    capture->stop();

    // Missing voice processing is no reason to fail. The plan still asks for it and the start
    // succeeds, but the health then says false instead of repeating the wish.
    sources.voiceProcessingWorks = false;
    auto plain = make({standardEngine, Mic::audioEngine(true), true});
    ASSERT_TRUE(plain->start());
    EXPECT_EQ(plain->snapshot().echoReduction, false);
    plain->stop();
}

// The tap fails in every case. What differs is how far the standard recorder gets: it runs, it may
// not be used, or it is tried and fails too.
TEST_F(AudioCaptureStart, fallsBackFromTheCallAppToTheStandardRecorderThenToTheMicrophone) {
    const Tap denied{Tap::Kind::permissionNotGranted, {}};
    struct Case {
        const char* name;
        bool allowed;
        // Empty means that the screen source starts normally.
        std::optional<CaptureStartError> screenFailure;
        CallLog calls;
        SystemAudioFallback fallback;
        const char* event;
        // Null when the event is not checked for a reason.
        const char* reason;
    };
    // The call logs tell the last two cases apart. When the standard recorder is not allowed it is
    // not even tried, so "start mic" follows "start tap" directly. When it fails, its attempt
    // stays in the log and the microphone is then started alone.
    const Case cases[] = {
        {"standard recorder takes over",
         true,
         std::nullopt,
         {"start tap", "start screen+mic"},
         SystemAudioFallback::standardEngine(denied),
         "systemAudio.tap.fallback",
         nullptr},
        {"not allowed",
         false,
         std::nullopt,
         {"start tap", "start mic"},
         SystemAudioFallback::microphoneOnly(denied, SystemAudioFallback::StandardEngineProblem::notPermitted()),
         "systemAudio.microphoneOnly",
         "standardNotPermitted"},
        {"standard recorder fails",
         true,
         CaptureSourceError{"The output went away.", {}},
         {"start tap", "start screen+mic", "start mic"},
         SystemAudioFallback::microphoneOnly(
             denied, SystemAudioFallback::StandardEngineProblem::failedWith("The output went away.")),
         "systemAudio.microphoneOnly",
         "standardFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sources.calls->clear();
        // The event log keeps growing over the cases, so only events from this position on are
        // looked at. Otherwise the third case would also find the systemAudio.microphoneOnly line
        // of the second, and the check for exactly one line would fail.
        const std::size_t logged = events().size();
        sources.tapFailure = denied;
        sources.outputMonitorAllowed = c.allowed;
        sources.screenFailure = c.screenFailure;
        auto capture = make(CapturePlan::initial(tapEngine, false));
        ASSERT_TRUE(capture->start());
        // A source whose start fails is in the log too, which is why "start tap" leads each
        // expected list.
        EXPECT_EQ(*sources.calls, c.calls);
        EXPECT_EQ(capture->fallback(), c.fallback);
        const CaptureHealth health = capture->snapshot();
        EXPECT_EQ(health.systemAudioFallback, c.fallback.notice());
        EXPECT_EQ(health.microphoneOnly, c.fallback.kind == SystemAudioFallback::Kind::microphoneOnly);
        // An engine is named exactly when system audio is being recorded, so the two fields must
        // never contradict each other.
        EXPECT_EQ(health.systemAudioEngine.has_value(), !health.microphoneOnly);
        const auto lines = eventsNamed(c.event, logged);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("\"kind\":\"permissionNotGranted\""), std::string::npos) << lines[0];
        // The denied permission carries no status code, and the field is then left out altogether.
        // The next test has a failure with a status and does find it.
        EXPECT_EQ(lines[0].find("errorCode"), std::string::npos);
        if (c.reason) {
            EXPECT_NE(lines[0].find(std::string("\"reason\":\"") + c.reason + "\""), std::string::npos) << lines[0];
        }
        // A start that falls back still logs one engine event, after however many attempts; its
        // result tells a replaced engine from a lost one.
        const auto engine = eventsNamed("systemAudio.engine", logged);
        ASSERT_EQ(engine.size(), 1u);
        EXPECT_NE(engine[0].find(health.microphoneOnly ? "\"result\":\"microphoneOnly\"" : "\"result\":\"fellBack\""),
                  std::string::npos);
        capture->stop();
    }
}

// A failure comes back as the error of the std::expected that start() returns, so the cases
// compare that value and catch nothing.
TEST_F(AudioCaptureStart, whatAFailedStartThrows) {
    // Unlike a denied permission this failure has a status, which the last check of the test looks
    // for in the log.
    const Tap io = Tap::withStatus(Tap::Kind::ioProc, -50);
    const CaptureSourceError noMic{"No microphone input is available. Choose an input in the sound settings.", {}};
    const std::string micDetail = noMic.message;
    struct Case {
        const char* name;
        CapturePlan plan;
        // One optional failure for each source; an empty one lets that source start.
        std::optional<CaptureStartError> tap, screen, microphone;
        bool allowed;
        CaptureStartError thrown;
    };
    // The first case gives back the screen source's own error unchanged. The others fail at the
    // microphone and give a MicrophoneStartFailure, whose second value depends on the system
    // audio. It is empty while the tap runs or the standard recorder could take its place, and
    // holds the reason when system audio had already been lost before the microphone failed.
    const Case cases[] = {
        {"standard plan is not retried",
         CapturePlan::initial(standardEngine, false),
         {},
         CaptureSourceError{"The output went away.", {}},
         {},
         true,
         CaptureSourceError{"The output went away.", {}}},
        {"microphone fails beside a running tap",
         {tapEngine, Mic::audioEngine(false), true},
         {},
         {},
         noMic,
         true,
         MicrophoneStartFailure{micDetail, std::nullopt}},
        {"microphone fails in the fallback plan",
         {tapEngine, Mic::audioEngine(true), true},
         io,
         {},
         noMic,
         true,
         MicrophoneStartFailure{micDetail, std::nullopt}},
        {"microphone fails alone",
         {tapEngine, Mic::audioEngine(false), true},
         io,
         {},
         noMic,
         false,
         MicrophoneStartFailure{micDetail, SystemAudioFallback::microphoneOnly(
                                               io, SystemAudioFallback::StandardEngineProblem::notPermitted())
                                               .systemAudioReason()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sources.tapFailure = c.tap;
        sources.screenFailure = c.screen;
        sources.microphoneFailure = c.microphone;
        sources.outputMonitorAllowed = c.allowed;
        auto capture = make(c.plan);
        auto started = capture->start();
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error(), c.thrown);
        // A source that started is stopped again.
        const CallLog& calls = *sources.calls;
        // Only the second case gets in here: its tap starts and has no failure set. In the last
        // two the tap itself fails, and the first plan does not use it.
        if (std::ranges::count(calls, "start tap") && !c.tap) {
            EXPECT_EQ(std::ranges::count(calls, "stop tap"), 1);
        }
        sources.calls->clear();
    }
    // The status of the tap failure must reach the log as a number, even though the start as a
    // whole failed.
    EXPECT_NE(eventsNamed("systemAudio.microphoneOnly").front().find("\"errorCode\":-50"), std::string::npos);
}

TEST_F(AudioCaptureStart, aFailedStartRemovesItsSegmentFilesAndClosesTheJournal) {
    sources.microphoneFailure = CaptureSourceError{"busy", {}};
    // The system source starts first and its first buffer is written before the microphone fails.
    struct Early final : CaptureSource {
        ManualLoop& loop;
        explicit Early(ManualLoop& queue) : loop(queue) {}
        // Delivers one buffer of 4800 frames at 48000 Hz, which is 0.1 s, while the capture is
        // still inside its own start().
        std::expected<void, CaptureStartError> start(const std::shared_ptr<CaptureSink>& sink) override {
            CaptureSinkReference reference;
            reference.set(sink);
            reference.deliver({PCMBuffer(48000, 1, 4800), 1.0}, AudioArtifact::Source::system);
            // The delivery is only queued until the loop runs. Running it here gets the buffer
            // written before start() returns and the microphone is tried; left in the queue, it
            // would give the failing start no segment file to remove.
            loop.runUntilIdle();
            return {};
        }
        void stop() override {}
        void woke() override {}
    };
    // A copy of the usual factory with one entry replaced, so the microphone is still the one that
    // fails with "busy".
    CaptureSourceFactory factory = sources.factory();
    factory.outputMonitor = [this](bool) { return std::make_unique<Early>(loop); };
    auto capture = AudioCapture::make({.directory = folder.path() / "meeting",
                                       .plan = {standardEngine, Mic::audioEngine(false), true},
                                       .sources = factory,
                                       .writers = writers.factory()},
                                      {.queue = loop, .clock = loop.clock(), .files = files, .log = log});
    std::vector<std::string> told;
    // Set before the start, because the only segment is opened and given up while start() runs.
    capture->setSegmentSavedHandler([&](const AudioArtifact& artifact) { told.push_back(artifact.relativePath); });
    ASSERT_FALSE(capture->start());
    // One writer, for the system track: the microphone failed before it could deliver anything.
    EXPECT_EQ(writers.made, 1);
    EXPECT_TRUE(segmentFiles().empty());
    // The writer is given up, not finished: no segment of it counts as saved anywhere.
    EXPECT_TRUE(writers.bySource.at("system")->discarded);
    EXPECT_FALSE(writers.bySource.at("system")->finished);
    // Lets a notification that might still be queued arrive, so that the empty list below means
    // none was sent.
    loop.runUntilIdle();
    EXPECT_TRUE(told.empty());
    const auto lines = journal();
    // Stops the test here when there is no journal, since front() and back() need at least one
    // entry.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().kind, CaptureJournalEntry::Kind::sessionStart);
    EXPECT_EQ(lines.back().kind, CaptureJournalEntry::Kind::sessionStop);
    for (const CaptureJournalEntry& close : ofKind(lines, CaptureJournalEntry::Kind::segmentClose))
        EXPECT_NE(close.saved, true) << close.path.value_or("");
    // Nothing more is accepted, and pause does nothing.
    capture->pause();
    EXPECT_FALSE(capture->snapshot().pausedAt);
}

}  // namespace
}  // namespace nolt::test
