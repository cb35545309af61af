/*
 * Adapts the blocking capture engine to the check's coroutine interface by sending start() and
 * stop() to the worker pool and awaiting them there. The remaining calls translate the engine's
 * plan and fallback into what the report needs.
 */
#include "app/pipeline/CaptureCheckSession.h"

#include "core/async/Awaitables.h"

namespace nolt {

CaptureCheckSession::CaptureCheckSession(std::shared_ptr<AudioCapture> capture, ThreadPool& workers)
    : capture_(std::move(capture)), workers_(workers) {}

Task<std::expected<void, std::string>> CaptureCheckSession::start() {
    // The lambda holds its own shared_ptr, so the capture outlives a call still running on a
    // worker even if this session is gone by then.
    auto start = [capture = capture_] { return capture->start(); };
    std::expected<void, CaptureStartError> started = co_await runOn(workers_, std::move(start));
    if (!started) co_return std::unexpected(describe(started.error()));
    co_return std::expected<void, std::string>();
}

Task<std::vector<AudioArtifact>> CaptureCheckSession::stop() {
    auto stop = [capture = capture_] { return capture->stop(); };
    std::vector<AudioArtifact> saved = co_await runOn(workers_, std::move(stop));
    co_return saved;
}

ResolvedSystemAudioEngine CaptureCheckSession::engine() {
    const std::optional<CapturePlan> plan = capture_->activePlan();
    return plan ? plan->system : ResolvedSystemAudioEngine::outputMonitor;
}

std::optional<std::string> CaptureCheckSession::fallbackNotice() {
    const std::optional<SystemAudioFallback> fallback = capture_->fallback();
    if (!fallback) return std::nullopt;
    return fallback->notice();
}

}  // namespace nolt
