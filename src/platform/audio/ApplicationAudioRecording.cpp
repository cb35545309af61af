/*
 * Keeps a map from playback stream index to its open monitor recording. Server events only queue
 * work, so attaching and detaching run one after another on queue_. The mutex guards the map, the
 * stop flag and the last error against readers on other threads, and is not held while a recording
 * is opened or stopped.
 */
#include "platform/audio/ApplicationAudioRecording.h"

#include "core/base/MutexLock.h"

namespace nolt {

ApplicationAudioRecording::ApplicationAudioRecording(AudioSystem& system, AudioApplication application,
                                                     AudioFormat format, StreamBlockHandler onBlock)
    : system_(system), application_(std::move(application)), format_(format), onBlock_(std::move(onBlock)) {}

ApplicationAudioRecording::~ApplicationAudioRecording() { stop(); }

void ApplicationAudioRecording::start() {
    subscription_ = system_.events([this](const AudioEvent& event) {
        if (event.kind == AudioEvent::Kind::playbackStreamAdded)
            queue_.async([this, stream = event.stream] { attach(stream); });
        else if (event.kind == AudioEvent::Kind::playbackStreamRemoved)
            queue_.async([this, stream = event.stream] { detach(stream); });
        else if (event.kind == AudioEvent::Kind::playbackStreamMoved)
            queue_.async([this, stream = event.stream] {
                // Detach comes first because attach returns at once for an index still in the map.
                detach(stream);
                attach(stream);
            });
    });
    // Runs after subscribing, so a stream that appears in between is not missed; one seen both
    // ways is attached once, by the check in attach.
    queue_.sync([this] {
        for (const AudioStreamInfo& stream : system_.playbackStreams()) attach(stream.index);
    });
}

void ApplicationAudioRecording::stop() {
    subscription_.reset();
    std::map<std::uint32_t, std::unique_ptr<RecordingStream>> recordings;
    // Waits behind attach tasks already queued, so the recordings they opened are in the map when
    // it is swapped out. Tasks that run later see stopped_ and open nothing. A second call, such
    // as the destructor's, finds an empty map.
    queue_.sync([&] {
        MutexLock lock(mutex_);
        stopped_ = true;
        recordings.swap(recordings_);
    });
    for (auto& [stream, recording] : recordings) recording->stop();
}

void ApplicationAudioRecording::attach(std::uint32_t stream) {
    {
        MutexLock lock(mutex_);
        if (stopped_ || recordings_.contains(stream)) return;
    }
    // The event carried only an index, so the stream is looked up again; one that has gone
    // meanwhile stays unowned and is skipped.
    bool owned = false;
    for (const AudioStreamInfo& info : system_.playbackStreams())
        if (info.index == stream) owned = application_.owns(info);
    if (!owned) return;
    auto recording = system_.openRecording(AudioInput::monitorOfStream(stream), format_,
                                           [this, stream](const AudioBlock& block) { onBlock_(stream, block); });
    MutexLock lock(mutex_);
    if (!recording) {
        // A later success doesn't clear this.
        lastError_ = recording.error();
        return;
    }
    recordings_.emplace(stream, std::move(*recording));
}

void ApplicationAudioRecording::detach(std::uint32_t stream) {
    std::unique_ptr<RecordingStream> recording;
    {
        MutexLock lock(mutex_);
        auto found = recordings_.find(stream);
        if (found == recordings_.end()) return;
        recording = std::move(found->second);
        recordings_.erase(found);
    }
    recording->stop();
}

std::vector<std::uint32_t> ApplicationAudioRecording::attachedStreams() const {
    MutexLock lock(mutex_);
    std::vector<std::uint32_t> streams;
    // A recording that ended by itself stays in the map until its stream is detached, so it is
    // filtered out here.
    for (const auto& [stream, recording] : recordings_)
        if (!recording->ended()) streams.push_back(stream);
    return streams;
}

std::optional<AudioError> ApplicationAudioRecording::lastError() const {
    MutexLock lock(mutex_);
    return lastError_;
}

}  // namespace nolt
