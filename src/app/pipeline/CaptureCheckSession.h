// The audio check's session over the real capture engine: AudioCapture's start() and stop()
// wait for the sound server and the writers, so they run on a worker and the main thread stays
// free; snapshot(), the plan and the fallback are short reads of the capture's queue.
//
// Threads: main thread only; the capture and the pool must outlive the session's tasks.
#pragma once

#include <memory>

#include "app/capture/AudioCapture.h"
#include "app/pipeline/AudioCheckSession.h"
#include "core/async/ThreadPool.h"

namespace nolt {

class CaptureCheckSession final : public AudioCheckSession {
public:
    CaptureCheckSession(std::shared_ptr<AudioCapture> capture, ThreadPool& workers);

    Task<std::expected<void, std::string>> start() override;
    Task<std::vector<AudioArtifact>> stop() override;
    CaptureHealth snapshot() override { return capture_->snapshot(); }
    ResolvedSystemAudioEngine engine() override;
    std::optional<std::string> fallbackNotice() override;

private:
    std::shared_ptr<AudioCapture> capture_;
    ThreadPool& workers_;
};

}  // namespace nolt
