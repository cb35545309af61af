// The live speaker pipeline with a scripted engine: where chunks continue the stream, start a
// new epoch after a gap or end it when time goes back, which chunks it ignores, and that a
// failed prepare or a cancel reports what it should and the engine is always released.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

#include "app/live/LiveSpeakerPipeline.h"
#include "core/base/SystemClock.h"

namespace nolt::test {
namespace {

using Kind = LiveSpeakerPipelineEvent::Kind;

// These counters live outside the engine because the pipeline takes ownership of it, so the engine
// may be gone when a test reads them. The tests read them without the mutex, so those reads have
// to stay after the pipeline's scope has closed.
struct EngineCalls {
    std::mutex mutex;
    int processed = 0;
    int resets = 0;
    int releases = 0;
};

// Answers one frame per call, numbered from the start of its stream.
class CountingSpeakerEngine final : public LiveSpeakerEngine {
public:
    CountingSpeakerEngine(EngineCalls& calls, std::function<std::expected<void, std::string>()> prepare)
        : calls_(calls), prepare_(std::move(prepare)) {}
    std::expected<void, std::string> prepare(bool) override { return prepare_(); }
    std::optional<LiveSpeakerPrediction> process(std::span<const float>) override {
        const std::lock_guard lock(calls_.mutex);
        ++calls_.processed;
        // The frame number advances by one per call, whatever the chunk's length. With a step of
        // 0.08 s, two chunks from 12.0 therefore give starts of 12.0 and 12.08, not 12.0 and 13.0.
        return LiveSpeakerPrediction{frame_++, 0.08, {0.9F, 0, 0, 0}};
    }
    void reset() override {
        const std::lock_guard lock(calls_.mutex);
        ++calls_.resets;
        // Numbering restarts so that the first frame after a gap falls on the new chunk's own
        // start. Without it, the third frame of the gap case would be numbered 2 and land at 12.3
        // + 2 × 0.08 = 12.46.
        frame_ = 0;
    }
    void release() override {
        const std::lock_guard lock(calls_.mutex);
        ++calls_.releases;
    }

private:
    EngineCalls& calls_;
    std::function<std::expected<void, std::string>()> prepare_;
    std::int64_t frame_ = 0;
};

// The buffer holds one second of 16 kHz mono samples whatever `duration` says, which lets a case
// claim a length of zero or NaN with ordinary audio behind it.
LiveAudioChunk secondAt(double at, double duration = 1.0) {
    PCMBuffer buffer(16000, 1, 16000);
    return {CaptureBuffer{buffer, std::nullopt}, at, duration};
}

struct PipelineRun {
    std::vector<LiveSpeakerPipelineEvent> events;
    int processed = 0;
    int resets = 0;
    int releases = 0;
};

PipelineRun runPipeline(
    const std::vector<LiveAudioChunk>& chunks,
    std::function<std::expected<void, std::string>()> prepare = [] { return std::expected<void, std::string>(); }) {
    // The counters, clock, mutex and result are declared before the inner scope because the
    // pipeline and its callback hold on to them; they must outlive it.
    EngineCalls calls;
    SystemClock clock;
    std::mutex mutex;
    PipelineRun result;
    {
        LiveSpeakerPipeline pipeline(std::make_unique<CountingSpeakerEngine>(calls, std::move(prepare)), 128, clock,
                                     [&](LiveSpeakerPipelineEvent event) {
                                         const std::lock_guard lock(mutex);
                                         result.events.push_back(std::move(event));
                                     });
        // The whole input is queued and finished before the run starts, so the outcome depends on
        // the chunks' times and not on thread scheduling.
        for (const LiveAudioChunk& c : chunks) pipeline.handoff()->offer(c);
        pipeline.handoff()->finish();
        pipeline.run(false);
        // Polls up to 500 times at 10 ms, about 5 s, and leaves early once the pipeline is done.
        // The check after it is an EXPECT because a fatal ASSERT cannot be used in a function that
        // returns a value.
        for (int i = 0; i < 500 && !pipeline.done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(pipeline.done());
    }
    // Copied after the pipeline is destroyed, so a release made during its teardown is counted
    // too.
    result.processed = calls.processed;
    result.resets = calls.resets;
    result.releases = calls.releases;
    return result;
}

std::vector<double> startsOf(const PipelineRun& r) {
    std::vector<double> starts;
    for (const LiveSpeakerPipelineEvent& e : r.events) {
        if (e.kind == Kind::prediction) starts.push_back(e.start);
    }
    return starts;
}

TEST(LiveSpeakerPipeline, PlacesFramesOnTheSessionClockByEpoch) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<LiveAudioChunk> chunks;
        std::vector<double> starts;
        int resets;
        bool clockChanged;
    };
    // In the second case 11.1 is 0.1 s after the first chunk's end at 11.0, so its frame stays on
    // the old count at 10.08; 12.3 is 0.2 s after 12.1 and restarts there. In the fourth, 10.8 is
    // 0.2 s before 11.0, and the chunk at 11.8 yields nothing either. In the last, the final 11.0
    // still continues from 10.0 because the ignored chunks did not shift the expected time.
    const Case cases[] = {
        {"a stream from 12 s", {secondAt(12.0), secondAt(13.0)}, {12.0, 12.08}, 0, false},
        {"0.1 s late continues, 0.2 s late is a gap",
         {secondAt(10.0), secondAt(11.1), secondAt(12.3)},
         {10.0, 10.08, 12.3},
         1,
         false},
        {"0.1 s early continues", {secondAt(10.0), secondAt(10.9)}, {10.0, 10.08}, 0, false},
        {"0.2 s early ends it", {secondAt(10.0), secondAt(10.8), secondAt(11.8)}, {10.0}, 0, true},
        {"bad chunks are ignored and move nothing",
         {secondAt(10.0), secondAt(11.0, 0.0), secondAt(-1.0), secondAt(nan), secondAt(11.0, nan), secondAt(11.0)},
         {10.0, 10.08},
         0,
         false},
    };
    for (const Case& c : cases) {
        const PipelineRun r = runPipeline(c.chunks);
        ASSERT_FALSE(r.events.empty()) << c.what;
        EXPECT_EQ(r.events.front().kind, Kind::ready) << c.what;
        EXPECT_EQ(startsOf(r), c.starts) << c.what;
        EXPECT_EQ(r.resets, c.resets) << c.what;
        // One call gives one frame, so equal counts show that ignored chunks, and those from the
        // backward step on, never reached the engine.
        EXPECT_EQ(r.processed, static_cast<int>(c.starts.size())) << c.what;
        EXPECT_EQ(r.releases, 1) << c.what;
        const bool failed = r.events.back().kind == Kind::failed;
        EXPECT_EQ(failed, c.clockChanged) << c.what;
        if (failed) {
            EXPECT_EQ(r.events.back().message, LiveSpeakerPipeline::kClockChanged) << c.what;
        }
    }
}

TEST(LiveSpeakerPipeline, AGapStartsANewEpoch) {
    const PipelineRun r = runPipeline({secondAt(10.0), secondAt(11.0), secondAt(20.0)});
    // One ready event and three predictions, which makes the indexes 1 to 3 below valid. The chunk
    // at 20.0 comes 8 s after the previous end at 12.0.
    ASSERT_EQ(r.events.size(), 4U);
    EXPECT_EQ(r.events[1].epoch, r.events[2].epoch);
    EXPECT_NE(r.events[2].epoch, r.events[3].epoch);
    EXPECT_EQ(r.events[1].epoch.size(), 36U);
}

TEST(LiveSpeakerPipeline, AFailedPrepareReportsItsSentenceAndNoReady) {
    const PipelineRun r =
        runPipeline({secondAt(1.0)}, [] { return std::expected<void, std::string>(std::unexpect, "No model."); });
    ASSERT_EQ(r.events.size(), 1U);
    EXPECT_EQ(r.events[0].kind, Kind::failed);
    EXPECT_EQ(r.events[0].message, "No model.");
    // A chunk was already queued, so zero here shows that a failed prepare leaves waiting audio
    // unprocessed.
    EXPECT_EQ(r.processed, 0);
    EXPECT_EQ(r.releases, 1);
}

TEST(LiveSpeakerPipeline, ACancelWhilePreparingReportsNothing) {
    EngineCalls calls;
    SystemClock clock;
    std::vector<LiveSpeakerPipelineEvent> events;
    // The engine has to be built before the pipeline that owns it, so its prepare reaches the
    // pipeline through this pointer. It is null until assigned below, which must happen before
    // run() can call prepare.
    LiveSpeakerPipeline* self = nullptr;
    {
        LiveSpeakerPipeline pipeline(
            std::make_unique<CountingSpeakerEngine>(calls,
                                                    [&] {
                                                        self->cancel();
                                                        // Prepare succeeds although the cancel came first,
                                                        // so the absence of a ready event is due to the
                                                        // cancel and not to a failure.
                                                        return std::expected<void, std::string>();
                                                    }),
            128, clock, [&](LiveSpeakerPipelineEvent event) { events.push_back(event); });
        self = &pipeline;
        pipeline.handoff()->offer(secondAt(1.0));
        pipeline.run(false);
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(calls.processed, 0);
    EXPECT_EQ(calls.releases, 1);
}

}  // namespace
}  // namespace nolt::test
