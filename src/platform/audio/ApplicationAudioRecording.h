// Records what one application plays, and nothing else on the same output: one monitor
// recording per playback stream of that application, opened for the streams it has now and
// again for each stream it opens later; a stream that ends is let go. A stream moved to another
// output is attached afresh (the server ends a stream's monitor when the stream moves), or let
// go when it no longer belongs to the application's output. Blocks carry the index of
// the playback stream they come from, since the application may play several at once (mixing
// them into one track is the capture engine's work).
//
// Thread contract: start() and stop() from any thread but a handler of the AudioSystem; blocks
// arrive on the server's thread. Attaching runs on the object's own queue, because opening a
// recording waits for the server and may not happen on the server's thread. The AudioSystem
// must outlive the object.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/base/Mutex.h"
#include "core/base/SerialQueue.h"
#include "platform/audio/AudioApplication.h"
#include "platform/audio/AudioSystem.h"

namespace nolt {

class ApplicationAudioRecording {
public:
    using StreamBlockHandler = std::function<void(std::uint32_t stream, const AudioBlock& block)>;

    ApplicationAudioRecording(AudioSystem& system, AudioApplication application, AudioFormat format,
                              StreamBlockHandler onBlock);
    ~ApplicationAudioRecording();
    ApplicationAudioRecording(const ApplicationAudioRecording&) = delete;
    ApplicationAudioRecording& operator=(const ApplicationAudioRecording&) = delete;

    // Begins following the application; returns once its current streams are attached (or
    // could not be: the last failure is kept in lastError()).
    void start();
    // Stops every recording; after it returns no block arrives.
    void stop();

    // The playback streams recorded right now.
    std::vector<std::uint32_t> attachedStreams() const;
    std::optional<AudioError> lastError() const;

private:
    void attach(std::uint32_t stream);  // on queue_
    void detach(std::uint32_t stream);  // on queue_

    AudioSystem& system_;
    AudioApplication application_;
    AudioFormat format_;
    StreamBlockHandler onBlock_;
    SerialQueue queue_{"app.nolt.Nolt.callaudio"};

    std::unique_ptr<AudioSubscription> subscription_;
    mutable Mutex mutex_;
    bool stopped_ GUARDED_BY(mutex_) = false;
    std::map<std::uint32_t, std::unique_ptr<RecordingStream>> recordings_ GUARDED_BY(mutex_);
    std::optional<AudioError> lastError_ GUARDED_BY(mutex_);
};

}  // namespace nolt
