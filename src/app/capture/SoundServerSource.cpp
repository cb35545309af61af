#include "app/capture/SoundServerSource.h"

#include <future>

#include "app/capture/TapStallWatchdog.h"

namespace nolt {

SoundServerSource::SoundServerSource(AudioSystem& system, DiagnosticLog& log, std::string label,
                                     RetryCount retryCount)
    : system_(system), log_(log), control_(std::move(label), clock_), retryCount_(retryCount) {}

std::expected<void, CaptureStartError> SoundServerSource::start(const std::shared_ptr<CaptureSink>& sink) {
    std::promise<std::expected<void, CaptureStartError>> done;
    control_.post([&] {
        sink_->set(sink);
        running_ = true;
        std::expected<void, CaptureStartError> opened = open();
        running_ = opened.has_value();
        if (running_) started();
        done.set_value(std::move(opened));
    });
    std::expected<void, CaptureStartError> opened = done.get_future().get();
    if (!opened) return opened;
    std::weak_ptr<bool> alive = alive_;
    subscription_ = system_.events([this, alive](const AudioEvent& event) {
        control_.post([this, alive, event] {
            if (alive.lock() && running_) changed(event);
        });
    });
    return opened;
}

void SoundServerSource::stop() {
    subscription_.reset();
    std::promise<void> done;
    control_.post([&] {
        if (running_) close();
        running_ = false;
        *alive_ = false;
        done.set_value();
    });
    done.get_future().wait();
    stopped();
}

CaptureSourceError SoundServerSource::errorOf(const AudioError& error) {
    return {error.message(), {{DiagnosticField::errorDomain, DiagnosticValue::token("sound server")},
                              {DiagnosticField::errorCode, DiagnosticValue::integer(static_cast<int>(error.kind))}}};
}

void SoundServerSource::scheduleRebuild(ConstantText reason, double delay) {
    if (!running_ || rebuildPending_) return;
    rebuildPending_ = true;
    std::weak_ptr<bool> alive = alive_;
    control_.after(delay, MainLoop::Precision::precise, [this, alive, reason] {
        std::shared_ptr<bool> living = alive.lock();
        if (!living || !*living) return;
        rebuildPending_ = false;
        if (running_) rebuild(reason);
    });
}

void SoundServerSource::rebuild(ConstantText reason) {
    const double began = clock_.monotonicSeconds();
    close();
    std::expected<void, CaptureStartError> opened = open();
    if (opened) {
        failures_ = 0;
        rebuilt(reason, std::nullopt, 0, clock_.monotonicSeconds() - began);
        return;
    }
    if (retryCount_ == RetryCount::beforeDelay) ++failures_;
    const double delay = captureRetryDelay(failures_);
    if (retryCount_ == RetryCount::afterDelay) ++failures_;
    rebuilt(reason, opened.error(), failures_, clock_.monotonicSeconds() - began);
    scheduleRebuild("retry", delay);
}

}  // namespace nolt
