// One source of a capture's audio: the microphone, the standard recorder (what the default
// output plays, optionally with the microphone), or the call app's own playback. A source is
// made stopped, delivers buffers to its sink only between a successful start() and stop(), and
// holds the sink weakly. After stop() returns no buffer of the source is queued any more.
//
// Threads: start() and stop() wait for the sound server and must not be called on the
// capture queue or a sound-server thread; one caller at a time.
#pragma once

#include <expected>
#include <memory>
#include <optional>

#include "app/capture/CaptureSink.h"
#include "app/capture/CaptureStartError.h"

namespace nolt {

class CaptureSource {
public:
    virtual ~CaptureSource() = default;

    [[nodiscard]] virtual std::expected<void, CaptureStartError> start(const std::shared_ptr<CaptureSink>& sink) = 0;
    virtual void stop() = 0;
    // The computer woke from sleep while the source ran: it rebuilds its recordings, as after a
    // change of device, and returns at once. Between start() and stop(), never at the same time.
    virtual void woke() = 0;
    // For a microphone source: whether echo reduction is really on. None for other sources.
    virtual std::optional<bool> voiceProcessingActive() const { return std::nullopt; }
};

}  // namespace nolt
