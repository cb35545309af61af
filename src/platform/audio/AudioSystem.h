// The sound server as the capture engine sees it: the current route, the application streams,
// recordings of the default input, of a sink's monitor or of one playback stream, and change
// events. The Linux layer is PulseAudioSystem (also served by PipeWire's pulse server).
//
// Thread contract: every method may be called from any thread except from inside a block or
// event handler of this system. route(), playbackStreams() and recordingStreams() read a cache
// that a server subscription keeps current: they never wait for the server. Every
// RecordingStream and AudioSubscription must be destroyed before the AudioSystem.
#pragma once

#include <expected>
#include <memory>
#include <vector>

#include "platform/audio/AudioBlock.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/AudioEvent.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioInput.h"
#include "platform/audio/AudioRoute.h"
#include "platform/audio/AudioStreamInfo.h"
#include "platform/audio/RecordingStream.h"

namespace nolt {

class AudioSystem {
public:
    virtual ~AudioSystem() = default;

    virtual AudioRoute route() const = 0;
    virtual std::vector<AudioStreamInfo> playbackStreams() const = 0;
    virtual std::vector<AudioStreamInfo> recordingStreams() const = 0;

    // Starts recording `input`; returns once the server runs the stream, or says why it won't.
    virtual std::expected<std::unique_ptr<RecordingStream>, AudioError> openRecording(const AudioInput& input,
                                                                                      AudioFormat format,
                                                                                      BlockHandler onBlock) = 0;

    virtual std::unique_ptr<AudioSubscription> events(AudioEventHandler onEvent) = 0;
};

}  // namespace nolt
