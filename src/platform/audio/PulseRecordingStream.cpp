/*
 * Records from a PulseAudio source, or from one sink input, on a loop it does not own. open()
 * connects under the loop lock and sleeps until stateChanged signals; from then on readable runs
 * on the loop's thread and leaves the work to deliverReadable, which stamps one fragment at a time
 * and hands it to the handler. stop() drains the stream through the same method on its caller's
 * thread, so the handler can run there too. The loop lock guards the stream and stopped_, while
 * ended_ is atomic and can be read without it.
 */
#include "platform/audio/PulseRecordingStream.h"

#include <pulse/error.h>
#include <pulse/sample.h>
#include <time.h>

#include "platform/audio/PulseLoopLock.h"

namespace nolt {
namespace {

double monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Sorts the context's last error into the kinds callers tell apart. It has to run right after the
// failing call, before another libpulse call can replace that error.
AudioError errorOf(pa_context* context) {
    const int code = pa_context_errno(context);
    const std::string detail = pa_strerror(code);
    if (code == PA_ERR_NOENTITY || code == PA_ERR_KILLED) return {AudioError::Kind::noDevice, detail};
    if (code == PA_ERR_CONNECTIONTERMINATED || code == PA_ERR_CONNECTIONREFUSED)
        return {AudioError::Kind::noServer, detail};
    return {AudioError::Kind::streamFailed, detail};
}

}  // namespace

PulseRecordingStream::PulseRecordingStream(pa_threaded_mainloop* loop, AudioFormat format, BlockHandler onBlock)
    : loop_(loop), format_(format), onBlock_(std::move(onBlock)) {}

std::expected<std::unique_ptr<PulseRecordingStream>, AudioError> PulseRecordingStream::open(
    pa_threaded_mainloop* loop, pa_context* context, const Target& target, AudioFormat format, BlockHandler onBlock) {
    // Declared before the lock, so on an early return the lock is released first and the
    // destructor then takes it for itself.
    std::unique_ptr<PulseRecordingStream> self(new PulseRecordingStream(loop, format, std::move(onBlock)));
    PulseLoopLock lock(loop);
    if (pa_context_get_state(context) != PA_CONTEXT_READY)
        return std::unexpected(AudioError{AudioError::Kind::noServer, {}});

    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, format.sampleRate, format.channels};
    self->stream_ = pa_stream_new(context, "Nolt recording", &spec, nullptr);
    if (!self->stream_) return std::unexpected(errorOf(context));
    // libpulse accepts the sink input to monitor only before the stream is connected.
    if (target.monitoredStream && pa_stream_set_monitor_stream(self->stream_, *target.monitoredStream) < 0)
        return std::unexpected(errorOf(context));
    pa_stream_set_state_callback(self->stream_, &PulseRecordingStream::stateChanged, self.get());
    pa_stream_set_read_callback(self->stream_, &PulseRecordingStream::readable, self.get());

    // At 48,000 Hz and two channels, 20 ms is 960 frames of 8 bytes, so 7,680 bytes. The other
    // attributes stay at -1, which leaves them to the server.
    const std::uint32_t fragment = static_cast<std::uint32_t>(pa_usec_to_bytes(20'000, &spec));
    const pa_buffer_attr attributes{static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
                                    static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1), fragment};
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                      PA_STREAM_AUTO_TIMING_UPDATE);
    const char* source = target.source ? target.source->c_str() : nullptr;
    if (pa_stream_connect_record(self->stream_, source, &attributes, flags) < 0)
        return std::unexpected(errorOf(context));

    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(self->stream_);
        if (state == PA_STREAM_READY) break;
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
            // Nothing is left to drain or disconnect, so the stop() in the destructor returns at
            // once.
            self->stopped_ = true;
            return std::unexpected(errorOf(context));
        }
        // Waiting lets go of the loop lock, without which stateChanged could not run. Other
        // signals on the loop can end the wait too, so the state is read afresh each time.
        lock.wait();
    }
    return self;
}

PulseRecordingStream::~PulseRecordingStream() {
    stop();
    PulseLoopLock lock(loop_);
    if (stream_) {
        // The disconnect begun by stop() finishes later on the loop, and its state change would
        // otherwise call into a destroyed object.
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pa_stream_unref(stream_);
    }
}

void PulseRecordingStream::stop() {
    PulseLoopLock lock(loop_);
    if (stopped_ || !stream_) return;
    if (pa_stream_get_state(stream_) == PA_STREAM_READY) deliverReadable();
    stopped_ = true;
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
}

void PulseRecordingStream::stateChanged(pa_stream* stream, void* self) {
    auto* recording = static_cast<PulseRecordingStream*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) recording->ended_ = true;
    pa_threaded_mainloop_signal(recording->loop_, 0);
}

void PulseRecordingStream::readable(pa_stream*, std::size_t, void* self) {
    static_cast<PulseRecordingStream*>(self)->deliverReadable();
}

void PulseRecordingStream::deliverReadable() {
    const std::size_t frameBytes = sizeof(float) * format_.channels;
    while (!stopped_ && pa_stream_readable_size(stream_) > 0) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        // Zero bytes means the buffer is empty and nothing may be dropped. A hole has a length but
        // no data, and must be dropped like any other fragment.
        if (pa_stream_peek(stream_, &data, &bytes) < 0 || bytes == 0) return;
        // A hole (no data for a stretch) comes as a null pointer: the engine sees the gap in
        // the next block's capture time.
        if (data) {
            pa_usec_t latency = 0;
            int negative = 0;
            double captureTime = monotonicNow();
            // With the clock at 100 s and a latency of 25,000 µs the block is stamped 99.975 s.
            // Without a usable latency it keeps the present time.
            if (pa_stream_get_latency(stream_, &latency, &negative) == 0 && !negative)
                captureTime -= static_cast<double>(latency) / 1e6;
            const auto frames = static_cast<std::uint32_t>(bytes / frameBytes);
            const AudioBlock block{std::span(static_cast<const float*>(data), std::size_t{frames} * format_.channels),
                                   frames, format_.sampleRate, format_.channels, captureTime};
            if (frames > 0) onBlock_(block);
        }
        // The block handed over views libpulse's own memory, which is valid only until this call,
        // so the handler must copy what it keeps.
        pa_stream_drop(stream_);
    }
}

}  // namespace nolt
