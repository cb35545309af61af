// One running recording opened by AudioSystem::openRecording. Its handler receives blocks
// until stop(); after stop() returns the handler is never called again, even for blocks the
// server had already queued (those it still held are delivered first, inside stop()).
// ended() turns true when the server ended the stream on its own (its device or monitored
// stream went away, or the server did). stop() and the destructor may be called from any
// thread except from inside a handler of the same AudioSystem.
#pragma once

namespace nolt {

class RecordingStream {
public:
    virtual ~RecordingStream() = default;
    virtual void stop() = 0;
    virtual bool ended() const = 0;
};

// Keeps an event handler registered; destroying it unregisters the handler, and once the
// destructor returns the handler is not running and is never called again.
class AudioSubscription {
public:
    virtual ~AudioSubscription() = default;
};

}  // namespace nolt
