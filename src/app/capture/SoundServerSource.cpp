/*
 * Runs a source's life on one control loop. start() opens the recordings and only then subscribes
 * to server events; events, wakes and delayed jobs are posted to that loop, so the flags and the
 * failure count need no lock. A rebuild closes, reopens and, on failure, schedules its own retry,
 * until stop() clears the running flag.
 */
#include "app/capture/SoundServerSource.h"

#include <future>

#include "app/capture/TapStallWatchdog.h"

namespace nolt {

SoundServerSource::SoundServerSource(AudioSystem& system, DiagnosticLog& log, std::string label, RetryCount retryCount,
                                     MainLoop* control)
    : system_(system), log_(log),
      ownControl_(control ? nullptr : std::make_unique<CaptureQueue>(std::move(label), systemClock_)),
      control_(control ? *control : *ownControl_), clock_(control_.clock()), retryCount_(retryCount) {}

void SoundServerSource::onControl(std::move_only_function<void()> body) {
    // On the control loop itself, posting and waiting would block the thread that has to run the
    // body.
    if (control_.isCurrent()) {
        body();
        return;
    }
    std::promise<void> done;
    control_.post([&] {
        body();
        done.set_value();
    });
    done.get_future().wait();
}

std::expected<void, CaptureStartError> SoundServerSource::start(const std::shared_ptr<CaptureSink>& sink) {
    std::expected<void, CaptureStartError> opened;
    onControl([&] {
        sink_->set(sink);
        // Raised before open() because scheduleRebuild() ignores requests while it is false. If
        // open() fails it is lowered again, and stop() then skips close(), so open() must release
        // whatever it had started.
        running_ = true;
        opened = open();
        running_ = opened.has_value();
        if (running_) started();
    });
    if (!opened) return opened;
    std::weak_ptr<bool> alive = alive_;
    subscription_ = system_.events([this, alive](const AudioEvent& event) {
        control_.post([this, alive, event] {
            // The weak pointer is tested first: once the source is destroyed, running_ may not be
            // read.
            if (alive.lock() && running_) changed(event);
        });
    });
    return opened;
}

void SoundServerSource::stop() {
    subscription_.reset();
    bool wasRunning = false;
    onControl([&] {
        wasRunning = running_;
        if (running_) close();
        running_ = false;
        *alive_ = false;
    });
    if (wasRunning) stopped();
}

void SoundServerSource::woke() {
    std::weak_ptr<bool> alive = alive_;
    control_.post([this, alive] {
        if (alive.lock() && running_) awake();
    });
}

CaptureSourceError SoundServerSource::errorOf(const AudioError& error) {
    return {error.message(),
            {{DiagnosticField::errorDomain, DiagnosticValue::token("sound server")},
             {DiagnosticField::errorCode, DiagnosticValue::integer(static_cast<int>(error.kind))}}};
}

void SoundServerSource::scheduleRebuild(ConstantText reason, double delay) {
    if (!running_ || rebuildPending_) return;
    rebuildPending_ = true;
    later(delay, [this, reason] {
        // Cleared before the rebuild; otherwise a failed one could not schedule its retry, as
        // scheduleRebuild() drops requests while one is pending.
        rebuildPending_ = false;
        if (running_) rebuild(reason);
    });
}

void SoundServerSource::later(double delay, std::move_only_function<void()> job) {
    std::weak_ptr<bool> alive = alive_;
    control_.after(delay, MainLoop::Precision::precise, [alive, job = std::move(job)]() mutable {
        std::shared_ptr<bool> living = alive.lock();
        if (living && *living) job();
    });
}

void SoundServerSource::rebuild(ConstantText reason) {
    const double began = clock_.monotonicSeconds();
    // After a failed rebuild the source still counts as running, so close() is called again with
    // nothing open and has to cope with that.
    close();
    std::expected<void, CaptureStartError> opened = open();
    if (opened) {
        failures_ = 0;
        rebuilt(reason, std::nullopt, 0, clock_.monotonicSeconds() - began);
        return;
    }
    // The first failure asks for captureRetryDelay(1) with beforeDelay and captureRetryDelay(0)
    // with afterDelay; both report a count of 1.
    if (retryCount_ == RetryCount::beforeDelay) ++failures_;
    const double delay = captureRetryDelay(failures_);
    if (retryCount_ == RetryCount::afterDelay) ++failures_;
    rebuilt(reason, opened.error(), failures_, clock_.monotonicSeconds() - began);
    scheduleRebuild("retry", delay);
}

}  // namespace nolt
