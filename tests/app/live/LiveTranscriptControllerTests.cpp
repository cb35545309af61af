// The live transcript controller on virtual time, over a scripted engine whose recognizers run
// on the pipelines' real threads: which sources start for a capture mode, the switch, the
// watchdog's verdicts as a table, the one failure path with its notices, the stop's drain and
// its time-out, the language the engine cannot serve, and the production engine of Linux.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "app/capture/MemoryDefaults.h"
#include "app/live/LiveTranscriptController.h"
#include "app/live/PocketSphinxLiveEngine.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "platform/speech/PocketSphinxDecoder.h"

namespace nolt::test {
namespace {

using Source = AudioArtifact::Source;
using K = LiveTranscriptPhase::Kind;

// What the scripted recognizers do, shared with the test.
struct Script {
    std::mutex mutex;
    std::condition_variable changed;
    bool holdStart = false;
    bool holdFinish = false;
    bool holdAppend = false;
    std::optional<LivePauseReason> startFails;
    // Every append answers this result (text empty: none).
    std::string words = "hello";
    std::atomic<int> started = 0;
    // The threads the recognizers were freed on.
    std::vector<std::thread::id> freedOn;

    void release() {
        {
            const std::lock_guard lock(mutex);
            holdStart = false;
            holdFinish = false;
            holdAppend = false;
        }
        changed.notify_all();
    }
    void waitWhile(bool Script::*flag) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !(this->*flag); });
    }
};

class ScriptedRecognizer final : public LiveRecognizer {
public:
    explicit ScriptedRecognizer(Script& script) : script_(script) {}
    ~ScriptedRecognizer() override {
        const std::lock_guard lock(script_.mutex);
        script_.freedOn.push_back(std::this_thread::get_id());
    }
    std::expected<void, LivePauseReason> start() override {
        ++script_.started;
        script_.waitWhile(&Script::holdStart);
        if (script_.startFails) return std::unexpected(*script_.startFails);
        return {};
    }
    std::expected<void, LivePauseReason> append(std::span<const float> samples, std::optional<double> start,
                                                std::vector<LiveRecognizerResult>& results) override {
        script_.waitWhile(&Script::holdAppend);
        if (start) clock_ = *start;
        const double from = clock_;
        clock_ += static_cast<double>(samples.size()) / 16000;
        if (!script_.words.empty()) results.push_back({{from, clock_, script_.words}, true, clock_});
        return {};
    }
    void finish(std::vector<LiveRecognizerResult>& results) override {
        script_.waitWhile(&Script::holdFinish);
        results.push_back({{clock_, clock_ + 0.5, "last"}, true, clock_ + 0.5});
    }

private:
    Script& script_;
    double clock_ = 0;
};

class ScriptedEngine final : public LiveTranscriptEngine {
public:
    ScriptedEngine(Script& script, LiveModelAvailability availability) : script_(script), availability_(availability) {}
    LiveModelAvailability checkAvailability() override { return availability_; }
    std::expected<std::unique_ptr<LiveRecognizer>, LivePauseReason> makeRecognizer(const Source&) override {
        return std::make_unique<ScriptedRecognizer>(script_);
    }

private:
    Script& script_;
    LiveModelAvailability availability_;
};

// A scripted engine for every recording while hasEngine holds, else none.
class ScriptedEngines final : public LiveEngineSource {
public:
    explicit ScriptedEngines(Script& script) : script_(script) {}
    std::unique_ptr<LiveTranscriptEngine> make(std::string_view) override {
        if (!hasEngine) return nullptr;
        return std::make_unique<ScriptedEngine>(script_, availability);
    }

    bool hasEngine = true;
    LiveModelAvailability availability{LiveModelAvailability::Kind::ready, {}};

private:
    Script& script_;
};

class LiveControllerTest : public ::testing::Test {
protected:
    LiveControllerTest() { make(); }
    ~LiveControllerTest() override {
        script.release();
        controller.reset();
    }

    void make() {
        controller.reset();
        controller = std::make_unique<LiveTranscriptController>(LiveTranscriptController::Services{
            .loop = loop, .defaults = defaults, .engines = engines, .configuration = {}});
    }
    void begin(MeetingCaptureMode mode = MeetingCaptureMode::thisComputer) {
        controller->begin(clock.now(), "en", mode);
        loop.runUntilIdle();
    }
    // A tenth of a second of audio of `source` at `at`.
    void deliver(const Source& source, double at) {
        PCMBuffer samples(48000, 1, 4800);
        for (float& sample : samples.buffer(0)) sample = 0.1f;
        controller->router()->receive(CaptureBuffer{samples, std::nullopt}, source, at, 0.1);
    }
    // Some conditions change on the pipelines' threads without posting anything: polled.
    bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 4000 && !done(); ++i) {
            loop.runUntil(done, 0.005);
        }
        return done();
    }
    K phase(const Source& source) const { return controller->phase(source).kind; }
    // A recording on another device whose microphone's recognizer has started.
    void beginLiveMicrophone() {
        begin(MeetingCaptureMode::otherDevice);
        deliver(Source::microphone, 0);
        ASSERT_TRUE(waitFor([&] { return phase(Source::microphone) == K::live; }));
    }
    // Stops the recording in a task of its own, which sets `stopped` once the stop returns.
    void stopInTask(bool& stopped) {
        stopped = false;
        tasks.spawn([&]() -> Task<void> {
            co_await controller->stop(controller->session());
            stopped = true;
        });
        loop.runUntilIdle();
    }

    ManualClock clock{Timestamp(1000), 50};
    ManualLoop loop{clock};
    MemoryDefaults defaults;
    Script script;
    ScriptedEngines engines{script};
    std::unique_ptr<LiveTranscriptController> controller;
    TaskScope tasks{loop};
};

TEST_F(LiveControllerTest, AnotherDeviceStartsTheMicrophoneAloneAndItsWordsBecomeRows) {
    begin(MeetingCaptureMode::otherDevice);
    EXPECT_EQ(phase(Source::microphone), K::starting);
    EXPECT_EQ(phase(Source::system), K::off);
    deliver(Source::microphone, 2.0);
    deliver(Source::system, 2.0);
    ASSERT_TRUE(waitFor([&] { return !controller->rows().empty(); }));
    EXPECT_EQ(phase(Source::microphone), K::live);
    const std::vector<LiveTranscriptRow> rows = controller->rows();
    EXPECT_EQ(rows[0].id, "microphone-2.0");
    EXPECT_EQ(rows[0].text, "hello");
    EXPECT_EQ(controller->statusLine().text, "Live");
    // A change to this computer starts the call's source too.
    controller->setCaptureMode(MeetingCaptureMode::thisComputer);
    EXPECT_EQ(phase(Source::system), K::starting);
}

TEST_F(LiveControllerTest, WithoutAnEngineNothingBeginsAndTheSwitchIsRemembered) {
    engines.hasEngine = false;
    EXPECT_FALSE(controller->makesEngine("auto"));
    begin();
    EXPECT_EQ(controller->state().get().availability->kind, LiveModelAvailability::Kind::unavailable);
    EXPECT_EQ(phase(Source::microphone), K::off);
    controller->setEnabled(false);
    EXPECT_EQ(defaults.get<bool>("liveTranscriptEnabled"), false);
    make();
    EXPECT_EQ(controller->state().get().preference, false);
}

TEST_F(LiveControllerTest, TheSwitchStopsAndRestartsTheSourcesKeepingTheirText) {
    begin();
    deliver(Source::microphone, 1.0);
    ASSERT_TRUE(waitFor([&] { return !controller->rows().empty(); }));
    controller->setEnabled(false);
    EXPECT_EQ(phase(Source::microphone), K::off);
    EXPECT_EQ(controller->statusLine().action, LiveTranscriptStatusLine::Action::turnOn);
    EXPECT_EQ(controller->rows().size(), 1u);
    controller->setEnabled(true);
    EXPECT_EQ(phase(Source::microphone), K::starting);
    EXPECT_EQ(controller->state().get().states.at(Source::microphone).pipelinesStarted, 2);
}

// Freeing a recognizer can take seconds (PocketSphinx's dictionary): a pipeline frees its own
// on its thread, whether it was switched off or finished by the stop, never on the main thread.
TEST_F(LiveControllerTest, EveryRecognizerIsFreedOnItsPipelinesThread) {
    begin();
    deliver(Source::microphone, 1.0);
    ASSERT_TRUE(waitFor([&] { return !controller->rows().empty(); }));
    controller->setEnabled(false);
    controller->setEnabled(true);
    deliver(Source::microphone, 2.0);
    ASSERT_TRUE(waitFor([&] { return controller->rows().size() >= 2; }));
    bool stopped = false;
    stopInTask(stopped);
    ASSERT_TRUE(waitFor([&] { return stopped; }));
    controller.reset();
    const std::lock_guard lock(script.mutex);
    EXPECT_GE(script.freedOn.size(), 3u);
    for (const std::thread::id thread : script.freedOn) EXPECT_NE(thread, std::this_thread::get_id());
}

// 17-N4: a language the engine has no model for pauses (with the switch on) or stays off; it is
// never a recognizer failure.
TEST_F(LiveControllerTest, ALanguageWithoutAModelIsUnsupportedNotAFailure) {
    engines.availability = {LiveModelAvailability::Kind::unsupported, "de"};
    begin();
    EXPECT_EQ(phase(Source::microphone), K::off);
    EXPECT_EQ(controller->statusLine().text.rfind(
                  "No live transcript: the speech engine on this computer doesn't support ", 0),
              0u);
    controller->setEnabled(true);
    tasks.spawn(controller->stop(controller->session()));
    loop.runUntilIdle();
    begin();
    EXPECT_EQ(controller->phase(Source::microphone),
              LiveTranscriptPhase::paused({LivePauseReason::Kind::unsupportedLanguage, "de"}));
    EXPECT_TRUE(controller->state().get().notices.empty());
}

TEST_F(LiveControllerTest, TheWatchdogJudgesARecognizerStartByItsTimeLimit) {
    struct Case {
        double waited;
        bool stalled;
    };
    for (const Case c : {Case{29, false}, Case{31, true}}) {
        SCOPED_TRACE(c.waited);
        script.holdStart = true;
        script.started = 0;
        begin(MeetingCaptureMode::otherDevice);
        deliver(Source::microphone, 0);
        ASSERT_TRUE(waitFor([&] { return script.started.load() == 1; }));
        loop.advance(c.waited);
        EXPECT_EQ(controller->state().get().notices.size(), c.stalled ? 1u : 0u);
        if (c.stalled) {
            EXPECT_EQ(
                controller->state().get().notices[0].text,
                "Microphone: live transcript restarted. The speech recognizer stopped responding. Recording continues.");
            // The restart is the one automatic retry: the next stall pauses.
            deliver(Source::microphone, 1);
            ASSERT_TRUE(waitFor([&] { return script.started.load() == 2; }));
            loop.advance(31);
            EXPECT_EQ(controller->phase(Source::microphone),
                      LiveTranscriptPhase::paused(LivePauseReason::of(LivePauseReason::Kind::stalled)));
            EXPECT_EQ(controller->state().get().notices.at(1).text.find("Microphone: live transcript paused."), 0u);
        }
        script.release();
        tasks.spawn(controller->stop(controller->session()));
        loop.advance(6);
        make();
    }
}

TEST_F(LiveControllerTest, DropsWhileStartingAreCountedAndDropsOnTwoChecksWhileLiveFallBehind) {
    script.words = "";
    script.holdStart = true;
    begin(MeetingCaptureMode::otherDevice);
    for (int i = 0; i < 200; ++i) deliver(Source::microphone, 0.1 * i);
    ASSERT_TRUE(waitFor([&] { return script.started.load() == 1; }));
    // The first chunk went to the recognizer's start; of the 199 after it 128 wait.
    const LiveAudioHandoff::Counts counts = *controller->handoffCounts(Source::microphone);
    EXPECT_EQ(counts.offered, 200);
    EXPECT_EQ(counts.dropped, 199 - 128);
    EXPECT_EQ(counts.maxQueued, 128);
    loop.advance(2);
    EXPECT_TRUE(controller->state().get().notices.empty()) << "drops while starting never fall behind";
    script.release();
    ASSERT_TRUE(waitFor([&] { return phase(Source::microphone) == K::live; }));
    EXPECT_EQ(controller->state().get().states.at(Source::microphone).droppedBuffers, 199 - 128);

    script.holdAppend = true;
    deliver(Source::microphone, 20);
    for (int check = 0; check < 2; ++check) {
        for (int i = 0; i < 140; ++i) deliver(Source::microphone, 20.1 + 0.1 * i + 14 * check);
        loop.advance(1);
    }
    ASSERT_EQ(controller->state().get().notices.size(), 1u);
    EXPECT_EQ(controller->state().get().notices[0].text,
              "Microphone: live transcript restarted. The live transcript fell behind. Recording continues.");
    script.release();
}

TEST_F(LiveControllerTest, StopDrainsTheSourcesAndGivesUpAfterTheFinishTimeout) {
    beginLiveMicrophone();
    bool stopped = false;
    stopInTask(stopped);
    ASSERT_TRUE(waitFor([&] { return stopped; }));
    EXPECT_EQ(phase(Source::microphone), K::stopped);
    EXPECT_EQ(controller->rows().back().text, "last");

    // A pipeline that never finishes is forced to stopped after 5 s.
    script.holdFinish = true;
    beginLiveMicrophone();
    stopInTask(stopped);
    loop.runUntilIdle();
    EXPECT_FALSE(stopped);
    loop.advance(4.9);
    EXPECT_FALSE(stopped);
    loop.advance(0.2);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(phase(Source::microphone), K::stopped);
    // A stop of another session does nothing.
    begin();
    tasks.spawn(controller->stop(controller->session() - 1));
    loop.runUntilIdle();
    EXPECT_TRUE(controller->state().get().isRecording);
}

// 17-N3: at the session's end the live drain must not take the seconds logind gives the
// recording's own files.
TEST_F(LiveControllerTest, AtTheSessionsEndAStopDoesNotWaitForTheLastWords) {
    script.holdFinish = true;
    beginLiveMicrophone();
    bool stopped = false;
    stopInTask(stopped);
    loop.runUntilIdle();
    ASSERT_FALSE(stopped);
    controller->endWithoutDrain();
    loop.runUntilIdle();
    EXPECT_TRUE(stopped) << "a draining stop ends at once";
    EXPECT_EQ(phase(Source::microphone), K::stopped);

    beginLiveMicrophone();
    stopInTask(stopped);
    loop.runUntilIdle();
    EXPECT_TRUE(stopped) << "a later stop does not drain";
}

// 17-N1: the engine factory of Linux answers an engine where PocketSphinx's model is installed.
TEST(PocketSphinxLiveEngine, IsMadeWhereTheModelIsInstalled) {
    ASSERT_TRUE(PocketSphinxDecoder::hasModel(PocketSphinxDecoder::defaultModelFolder()));
    std::unique_ptr<LiveTranscriptEngine> engine =
        PocketSphinxLiveEngine::make("en_US", PocketSphinxDecoder::defaultModelFolder());
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->checkAvailability().kind, LiveModelAvailability::Kind::ready);
    EXPECT_FALSE(PocketSphinxLiveEngine::make("en_US", "/nonexistent/pocketsphinx"));
    std::unique_ptr<LiveTranscriptEngine> german =
        PocketSphinxLiveEngine::make("de", PocketSphinxDecoder::defaultModelFolder());
    EXPECT_EQ(german->checkAvailability(), (LiveModelAvailability{LiveModelAvailability::Kind::unsupported, "de"}));
    EXPECT_EQ(german->makeRecognizer(Source::microphone).error().kind, LivePauseReason::Kind::unsupportedLanguage);
}

}  // namespace
}  // namespace nolt::test
