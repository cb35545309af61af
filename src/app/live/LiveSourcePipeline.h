// The live transcription of one source for one start of it, on a thread of its own: it drains
// the source's handoff, starts the recognizer on the first chunk, converts each chunk to 16 kHz
// mono and appends it (with its start on the session clock at a jump, a jump of more than
// 0.05 s, never going back), reports every result, and exactly one ending: failed, or finished
// once the handoff was finished and the recognizer gave its last words. cancel() ends it
// without any further event. It keeps the times the controller's watchdog judges it by.
//
// Threads: made, run and cancelled on the main thread; `emit` is called on the pipeline's
// thread; watch() on any. The destructor cancels and waits for the thread, which is then
// between two chunks or inside one recognizer call. The thread frees the recognizer before it
// ends.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "app/live/LiveAudioConverter.h"
#include "app/live/LiveAudioHandoff.h"
#include "app/live/LivePipelineEvent.h"
#include "app/live/LiveRecognizer.h"
#include "core/base/Clock.h"
#include "core/base/Mutex.h"

namespace nolt {

class LiveSourcePipeline {
public:
    using Emit = std::function<void(LivePipelineEvent)>;

    // What the watchdog reads, in monotonic seconds.
    struct Watch {
        // When the recognizer call in progress began; none when it is idle.
        std::optional<double> busySince;
        bool busyStarting = false;
        std::optional<double> lastAudibleAt;
        double audibleSecondsWithoutWords = 0;
        double lastWordsAt = 0;
    };

    // A chunk at least this loud (root mean square, full scale 1) is audible.
    static constexpr double kAudibleLevel = 0.002;
    // Chunks closer than this to where the last one ended continue it.
    static constexpr double kContinuity = 0.05;

    LiveSourcePipeline(std::shared_ptr<LiveAudioHandoff> handoff, std::unique_ptr<LiveRecognizer> recognizer,
                       const Clock& clock, Emit emit);
    ~LiveSourcePipeline();
    LiveSourcePipeline(const LiveSourcePipeline&) = delete;
    LiveSourcePipeline& operator=(const LiveSourcePipeline&) = delete;

    // Starts the thread; once.
    void run();
    void cancel();
    Watch watch() const;
    const LiveAudioHandoff& handoff() const { return *handoff_; }
    // The handoff ends: the pipeline drains it and finishes.
    void finishInput() { handoff_->finish(); }
    // The thread has ended (after cancel() or the ending).
    bool done() const { return done_.load(); }

private:
    void drain();
    // Emits `event` as the ending unless one was reported or the pipeline was cancelled.
    void end(LivePipelineEvent event);
    void publish(std::vector<LiveRecognizerResult>& results);
    void setBusy(std::optional<double> since, bool starting);

    std::shared_ptr<LiveAudioHandoff> handoff_;
    std::unique_ptr<LiveRecognizer> recognizer_;
    const Clock& clock_;
    Emit emit_;
    mutable Mutex mutex_;
    Watch watch_ GUARDED_BY(mutex_);
    bool ended_ GUARDED_BY(mutex_) = false;
    std::atomic<bool> cancelled_ = false;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

}  // namespace nolt
