// The sound server as the capture engine sees it: the current route, the application streams,
// recordings of the default input, of a sink's monitor or of one playback stream, change
// events, and the modules the app loads for a recording (echo cancellation). The Linux layer is PulseAudioSystem (also
// served by PipeWire's pulse server).
//
// Thread contract: every method may be called from any thread except from inside a block or
// event handler of this system. route(), inputs(), playbackStreams() and recordingStreams() read
// a cache that a server subscription keeps current: they never wait for the server. Every
// RecordingStream and AudioSubscription must be destroyed before the AudioSystem. The module
// calls and setDefaultInput wait for the server, like openRecording.
#pragma once

#include <expected>
#include <memory>
#include <vector>

#include "platform/audio/AudioBlock.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/AudioEvent.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioInput.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioRoute.h"
#include "platform/audio/AudioStreamInfo.h"
#include "platform/audio/RecordingStream.h"

namespace nolt {

class AudioSystem {
public:
    virtual ~AudioSystem() = default;

    virtual AudioRoute route() const = 0;
    // The inputs a person can record from, in the server's order: every source except the
    // monitors of sinks, and the default input even when it is one.
    virtual std::vector<AudioDevice> inputs() const = 0;
    // Makes the source `id` the default input, waiting (briefly) until the server names it as
    // such, so route() does once this returns. Recordings of the default input follow it.
    [[nodiscard]] virtual std::expected<void, AudioError> setDefaultInput(const std::string& id) = 0;
    virtual std::vector<AudioStreamInfo> playbackStreams() const = 0;
    virtual std::vector<AudioStreamInfo> recordingStreams() const = 0;

    // Starts recording `input`; returns once the server runs the stream, or says why it won't.
    [[nodiscard]] virtual std::expected<std::unique_ptr<RecordingStream>, AudioError> openRecording(
        const AudioInput& input, AudioFormat format, BlockHandler onBlock) = 0;

    virtual std::unique_ptr<AudioSubscription> events(AudioEventHandler onEvent) = 0;

    // Loads the module `name` with `argument`; its index.
    [[nodiscard]] virtual std::expected<std::uint32_t, AudioError> loadModule(const std::string& name,
                                                                              const std::string& argument) = 0;
    [[nodiscard]] virtual std::expected<void, AudioError> unloadModule(std::uint32_t index) = 0;
    // The modules loaded now.
    [[nodiscard]] virtual std::expected<std::vector<AudioModule>, AudioError> modules() = 0;
};

}  // namespace nolt
