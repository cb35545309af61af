// What the capture sources on the sound server share: a control queue of their own where every
// state change runs, the server's change events and the computer's wake moved onto it, a
// running flag, and rebuilds that are scheduled (a request while one is pending is dropped, so
// two device changes within the delay rebuild once) and retried with growing delays while they
// fail, for as long as the source runs. A subclass says how to open and close its recordings
// and which events matter; after a wake every source rebuilds, since the server may have
// suspended or replaced the devices while the computer slept.
//
// Threads: start() and stop() from the capture's start and stop (never the capture queue or a
// server thread); woke() from any thread; open(), close(), changed(), awake() and rebuilt()
// run on the control queue: a queue of the source's own, or the loop given (a ManualLoop in
// tests, where start() and stop() then run inline). A subclass destructor calls stop() first.
// The AudioSystem, the log and a given loop must outlive the source.
#pragma once

#include <memory>

#include "app/capture/CaptureQueue.h"
#include "app/capture/CaptureSinkReference.h"
#include "app/capture/CaptureSource.h"
#include "core/base/SystemClock.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "platform/audio/AudioSystem.h"

namespace nolt {

class SoundServerSource : public CaptureSource {
public:
    [[nodiscard]] std::expected<void, CaptureStartError> start(const std::shared_ptr<CaptureSink>& sink) final;
    void stop() final;
    // Moves the wake onto the control queue, where awake() handles it.
    void woke() final;

protected:
    // How a failed rebuild counts towards its retry delay: before the delay is computed (0.5 s
    // first, as the microphone does) or after (0.25 s first, as the call audio does).
    enum class RetryCount { beforeDelay, afterDelay };

    SoundServerSource(AudioSystem& system, DiagnosticLog& log, std::string label, RetryCount retryCount,
                      MainLoop* control);

    [[nodiscard]] virtual std::expected<void, CaptureStartError> open() = 0;
    virtual void close() = 0;
    // A server event, on the control queue while running.
    virtual void changed(const AudioEvent& event) = 0;
    // A rebuild ended; `failures` counts the failed ones in a row (0 after a success).
    virtual void rebuilt(ConstantText reason, const std::optional<CaptureStartError>& error, int failures,
                         double seconds) = 0;
    // The computer woke while running, on the control queue: a rebuild for the reason "wake"
    // after 0.2 s, as for a device change.
    virtual void awake() { scheduleRebuild("wake", 0.2); }
    // After start() opened the recordings, on the control queue.
    virtual void started() {}
    // After stop() closed them, off the control queue.
    virtual void stopped() {}

    // A recording the server refused, as a source error: its sentence, and its kind as the code.
    static CaptureSourceError errorOf(const AudioError& error);

    // On the control queue.
    void scheduleRebuild(ConstantText reason, double delay);
    // Runs `job` on the control queue after `delay` seconds, unless the source stopped or went away.
    void later(double delay, std::move_only_function<void()> job);
    bool running() const { return running_; }
    bool rebuildPending() const { return rebuildPending_; }

    AudioSystem& system_;
    DiagnosticLog& log_;
    std::shared_ptr<CaptureSinkReference> sink_ = std::make_shared<CaptureSinkReference>();

private:
    SystemClock systemClock_;
    std::unique_ptr<CaptureQueue> ownControl_;

protected:
    MainLoop& control_;
    const Clock& clock_;

private:
    void rebuild(ConstantText reason);
    // Runs `body` on the control queue and returns when it is done.
    void onControl(std::move_only_function<void()> body);

    std::unique_ptr<AudioSubscription> subscription_;
    const RetryCount retryCount_;
    bool running_ = false;
    bool rebuildPending_ = false;
    int failures_ = 0;
    // Tells jobs already queued that the source is going away.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nolt
