// The live speaker guesses controller on the main loop, with a real pipeline around an engine
// that hears slot 0 for the first three seconds and slot 1 after: off by default, rows of the
// followed source labelled in the order voices are met, a row whose times moved unlabelled,
// and each pause (recording paused, heat of a thermal zone at the start or at a watchdog tick,
// a failed pipeline) with its sentence, labels kept.
#include <gtest/gtest.h>

#include "app/capture/MemoryDefaults.h"
#include "app/live/LiveSpeakerController.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"
#include "support/app/LiveFakes.h"

namespace nolt::test {
namespace {

using Source = AudioArtifact::Source;
using GuessKind = LiveSpeakerController::Phase::Kind;

// One frame per 1,280 samples, counted from the stream's start: slot 0 before 3 s, slot 1 after.
class TwoVoiceEngine final : public LiveSpeakerEngine {
public:
    std::expected<void, std::string> prepare(bool) override { return {}; }
    // Each frame gets four probabilities, one per slot, with slots 2 and 3 silent. The prediction
    // carries the number of its first frame, taken before the loop moves the counter on. Samples
    // beyond a multiple of 1,280 yield no frame and are not kept for the next call.
    std::optional<LiveSpeakerPrediction> process(std::span<const float> samples) override {
        LiveSpeakerPrediction prediction{frame_, 0.08, {}};
        for (std::size_t i = 0; i < samples.size() / 1280; ++i, ++frame_) {
            // Frame 37 starts at 2.96 s and belongs to slot 0; frame 38, at 3.04 s, is the first
            // of slot 1.
            const bool second = static_cast<double>(frame_) * 0.08 >= 3.0;
            prediction.probabilities.insert(prediction.probabilities.end(),
                                            {second ? 0.0F : 0.9F, second ? 0.9F : 0.0F, 0.0F, 0.0F});
        }
        return prediction;
    }
    // The voice depends on the frame counter alone, so a stream begun again without this would go
    // on in slot 1 from its first frame.
    void reset() override { frame_ = 0; }
    void release() override {}

private:
    std::int64_t frame_ = 0;
};

LiveTranscriptRow guessedPassage(std::string id, Source source, double start, double end) {
    return {std::move(id), LiveTranscriptRow::Kind::passage, source, true, start, end, "words"};
}

// The controller is declared last because it is built from the loop, the defaults, the files and
// the thermal path above it; as the last member it is also destroyed first, while they still
// exist.
struct SpeakerControllerTest : ::testing::Test {
    ManualLoop loop;
    MemoryDefaults defaults;
    // A thermal folder as the kernel gives it, with one zone whose passive trip point is 95 °C.
    TemporaryDirectory thermal;
    PosixFileSystem files;
    FakeLiveTranscription transcript;
    LiveSpeakerController controller{{.loop = loop,
                                      .defaults = defaults,
                                      .files = files,
                                      .thermalZones = thermal.path(),
                                      .makeEngine = [] { return std::make_unique<TwoVoiceEngine>(); },
                                      .configuration = {}}};

    // The kernel gives temperatures in thousandths of a degree, so 95000 is 95 °C, exactly the
    // trip point: reaching it already counts as hot, and 61 °C does not. Until a test calls this
    // the folder holds no zone.
    void setHot(bool hot) {
        std::filesystem::create_directories(thermal / "thermal_zone0");
        writeFile(thermal / "thermal_zone0" / "trip_point_0_type", "passive\n");
        writeFile(thermal / "thermal_zone0" / "trip_point_0_temp", "95000\n");
        writeFile(thermal / "thermal_zone0" / "temp", hot ? "95000\n" : "61000\n");
    }

    GuessKind phase() const { return controller.state().get().phase.kind; }
    // The assertion leaves just this helper when the wait runs out; the test is marked as failed
    // but goes on with its next line.
    void waitFor(GuessKind kind) {
        ASSERT_TRUE(loop.runUntil([&] { return phase() == kind; }, 10));
    }
    // `seconds` of audio of `source` from `from` on, one second at a time.
    void hear(Source source, double from, int seconds) {
        // Each buffer is 16,000 frames at 16 kHz, one second, stamped with its own start. The
        // samples' values don't matter, as the engine looks only at how many there are.
        for (int i = 0; i < seconds; ++i) {
            controller.router()->receive(CaptureBuffer{PCMBuffer(16000, 1, 16000), std::nullopt}, source, from + i,
                                         1.0);
        }
    }
    // Returns the labels even when the wait runs out, so the caller's comparison also shows which
    // ones had arrived. EXPECT is used because ASSERT can't be in a function that returns a value.
    std::map<std::string, std::string> labelsOnceSettled(std::size_t count) {
        EXPECT_TRUE(loop.runUntil([&] { return controller.state().get().labels.size() >= count; }, 10));
        return controller.state().get().labels;
    }
};

TEST_F(SpeakerControllerTest, IsOffUntilThePersonEnablesIt) {
    EXPECT_FALSE(controller.state().get().enabled);
    controller.begin(Source::system, transcript);
    EXPECT_EQ(phase(), GuessKind::off);
    // Enabling comes after begin, so the controller must remember the source and the transcript it
    // was given while off and start with them now.
    controller.setEnabled(true, true);
    waitFor(GuessKind::live);
    EXPECT_EQ(defaults.get<bool>(LiveSpeakerController::enabledKey), true);
    controller.stop();
    // The stop ends the guesses but not the person's choice, so the phase is waiting and not off.
    EXPECT_EQ(phase(), GuessKind::waiting);
}

TEST_F(SpeakerControllerTest, LabelsTheFollowedSourcesRowsByVoice) {
    controller.setEnabled(true, true);
    controller.begin(Source::system, transcript);
    waitFor(GuessKind::live);
    hear(Source::system, 0, 7);
    // The microphone is not the followed source, so this audio must neither advance the engine's
    // frames nor give the row named mine a label.
    hear(Source::microphone, 0, 7);
    const LiveTranscriptRow first = guessedPassage("system-0.2", Source::system, 0.2, 2.8);
    const LiveTranscriptRow second = guessedPassage("system-3.2", Source::system, 3.2, 5.8);
    // Lasts only 0.4 s, within slot 1's time, yet gets no speaker number. The first row lies
    // wholly before 3 s and the second wholly after, so those two are clear cases for slots 0 and
    // 1.
    const LiveTranscriptRow brief = guessedPassage("system-6.2", Source::system, 6.2, 6.6);
    const LiveTranscriptRow mine = guessedPassage("microphone-0.5", Source::microphone, 0.5, 2.5);
    transcript.shownRows.set({first, mine, second, brief});
    const std::map<std::string, std::string> expected = {
        {first.id, "Probable Speaker 1"}, {second.id, "Probable Speaker 2"}, {brief.id, "Unassigned voice"}};
    EXPECT_EQ(labelsOnceSettled(3), expected);
    EXPECT_EQ(controller.label(first), "Probable Speaker 1");
    EXPECT_EQ(controller.label(mine), std::nullopt);
    LiveTranscriptRow grown = first;
    // Keeps the id and moves the end from 2.8 to 3.1. A label holds for the times it was worked
    // out for, so the id alone must not find it.
    grown.end = 3.1;
    EXPECT_EQ(controller.label(grown), std::nullopt);

    controller.setRecordingPaused(true);
    EXPECT_EQ(controller.state().get().phase,
              (LiveSpeakerController::Phase{GuessKind::paused, LiveSpeakerController::kRecordingPaused}));
    EXPECT_EQ(controller.state().get().labels, expected);
    // Pausing kept the labels, but resuming starts over: they are cleared and the phase is
    // preparing. It is read before the loop runs again, so it can't have gone on to live yet.
    controller.setRecordingPaused(false);
    EXPECT_EQ(phase(), GuessKind::preparing);
    EXPECT_TRUE(controller.state().get().labels.empty());

    controller.setEnabled(false, false);
    EXPECT_EQ(phase(), GuessKind::off);
    EXPECT_EQ(controller.label(first), std::nullopt);
}

TEST_F(SpeakerControllerTest, PausesWhenHotAtTheStartOrAtAWatchdogTick) {
    // The zone must be hot before begin, since the check below expects the pause at once, with no
    // turn of the loop in between.
    setHot(true);
    controller.setEnabled(true, true);
    controller.begin(Source::system, transcript);
    EXPECT_EQ(controller.state().get().phase,
              (LiveSpeakerController::Phase{GuessKind::paused, LiveSpeakerController::kHot}));
    setHot(false);
    loop.advance(2);
    EXPECT_EQ(phase(), GuessKind::paused) << "nothing restarts on its own";

    // The guesses are already enabled, but enabling them again is what starts them after a pause
    // for heat; the cooler zone alone did not.
    controller.setEnabled(true, false);
    waitFor(GuessKind::live);
    setHot(true);
    // The zone's file is read again at the watchdog's tick, so the running guesses stop only once
    // the loop's time moves on.
    loop.advance(1);
    EXPECT_EQ(controller.state().get().phase,
              (LiveSpeakerController::Phase{GuessKind::paused, LiveSpeakerController::kHot}));
}

TEST_F(SpeakerControllerTest, AFailedPipelinePausesWithItsSentence) {
    controller.setEnabled(true, true);
    controller.begin(Source::microphone, transcript);
    waitFor(GuessKind::live);
    // The second buffer starts at 2 s after one that started at 5 s. Session time that runs
    // backwards fails the pipeline, and the controller turns that failure into a pause with the
    // pipeline's reason after its own prefix.
    hear(Source::microphone, 5, 1);
    hear(Source::microphone, 2, 1);
    waitFor(GuessKind::paused);
    EXPECT_EQ(controller.state().get().phase.reason,
              std::string("Guesses paused: ") + LiveSpeakerPipeline::kClockChanged);
}

}  // namespace
}  // namespace nolt::test
