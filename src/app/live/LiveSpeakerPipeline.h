// One start of live speaker guesses, on a thread of its own: it prepares the engine, reports
// ready, then drains its handoff, converts each chunk to 16 kHz mono and feeds it, and places
// the engine's settled frames on the session clock by counting samples from the start of the
// stream (an epoch, named by a random identifier). A chunk up to 0.15 s off where the last one
// ended continues the stream; one later than that is a gap that resets the engine and starts a
// new epoch; one earlier ends the pipeline with the clock-changed failure. A chunk with a bad
// time or length is ignored. It reports at most one failure and nothing after cancel(); the
// engine is released on every way out.
//
// Threads: made, run and cancelled on one owner thread; `emit` is called on the pipeline's
// thread; busySince() on any. The destructor cancels and waits for the thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/live/LiveAudioHandoff.h"
#include "app/live/LiveSpeakerEngine.h"
#include "core/base/Clock.h"
#include "core/base/Mutex.h"

namespace nolt {

struct LiveSpeakerPipelineEvent {
    enum class Kind { ready, prediction, failed };

    Kind kind = Kind::ready;
    // For a prediction: session-clock seconds of its first frame, and its stream's epoch.
    double start = 0;
    double frameSeconds = 0;
    std::vector<float> probabilities;
    std::string epoch;
    // For a failure: the sentence a person reads.
    std::string message;
};

class LiveSpeakerPipeline {
public:
    using Emit = std::function<void(LiveSpeakerPipelineEvent)>;

    static constexpr double kContinuity = 0.15;
    static constexpr const char* kClockChanged = "Audio timing changed. Turn guesses off and on to try again.";

    LiveSpeakerPipeline(std::unique_ptr<LiveSpeakerEngine> engine, std::int64_t capacity, const Clock& clock,
                        Emit emit);
    ~LiveSpeakerPipeline();
    LiveSpeakerPipeline(const LiveSpeakerPipeline&) = delete;
    LiveSpeakerPipeline& operator=(const LiveSpeakerPipeline&) = delete;

    // Starts the thread; once.
    void run(bool allowDownload);
    // Ends the run after the chunk in hand, without any further event.
    void cancel();
    const std::shared_ptr<LiveAudioHandoff>& handoff() const { return handoff_; }
    // Monotonic seconds at which the engine call in progress began; none while idle.
    std::optional<double> busySince() const;
    bool done() const { return done_.load(); }

private:
    void drain(bool allowDownload);
    void feed(std::span<const float> samples, double epochStart, const std::string& epoch);
    void setBusy(std::optional<double> since);

    std::shared_ptr<LiveAudioHandoff> handoff_;
    std::unique_ptr<LiveSpeakerEngine> engine_;
    const Clock& clock_;
    Emit emit_;
    mutable Mutex mutex_;
    std::optional<double> busySince_ GUARDED_BY(mutex_);
    std::atomic<bool> cancelled_ = false;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

}  // namespace nolt
