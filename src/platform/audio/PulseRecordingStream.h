// A recording stream on libpulse, made by PulseAudioSystem. Blocks are read in the stream's
// read callback on the loop's thread and handed to the handler with their capture time
// (monotonic clock now, less the stream's reported latency). Small fragments (20 ms) keep the
// server from holding audio back; stop() delivers what the server still holds, then
// disconnects. See RecordingStream for the thread contract.
#pragma once

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <atomic>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioBlock.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/RecordingStream.h"

namespace nolt {

class PulseRecordingStream final : public RecordingStream {
public:
    struct Target {
        std::optional<std::string> source;             // none: the default input
        std::optional<std::uint32_t> monitoredStream;  // a sink input to monitor alone
    };

    // Connects and waits until the server runs the stream. Call without holding the loop lock,
    // off the loop's thread.
    [[nodiscard]] static std::expected<std::unique_ptr<PulseRecordingStream>, AudioError> open(
        pa_threaded_mainloop* loop, pa_context* context, const Target& target, AudioFormat format,
        BlockHandler onBlock);
    ~PulseRecordingStream() override;

    void stop() override;
    bool ended() const override { return ended_.load(); }

    PulseRecordingStream(const PulseRecordingStream&) = delete;
    PulseRecordingStream& operator=(const PulseRecordingStream&) = delete;

private:
    PulseRecordingStream(pa_threaded_mainloop* loop, AudioFormat format, BlockHandler onBlock);

    static void stateChanged(pa_stream* stream, void* self);
    static void readable(pa_stream* stream, std::size_t bytes, void* self);
    // Hands every readable byte to the handler. With the loop lock held.
    void deliverReadable();

    pa_threaded_mainloop* loop_;
    pa_stream* stream_ = nullptr;
    AudioFormat format_;
    BlockHandler onBlock_;
    bool stopped_ = false;  // under the loop lock
    std::atomic<bool> ended_{false};
};

}  // namespace nolt
