// The per-source routing of captured buffers to live consumers: at most one handoff per source,
// each buffer offered to its source's handoff, a source without one ignored. Retiring a handoff
// (replaced, removed, removeAll) finishes it, after the router's lock is released.
//
// Threads: receive() on the capture's queue; install() and removeAll() on the main thread.
#pragma once

#include <map>
#include <memory>

#include "app/live/LiveAudioHandoff.h"
#include "app/live/LiveAudioReceiver.h"
#include "core/base/Mutex.h"

namespace nolt {

class LiveAudioRouter final : public LiveAudioReceiver {
public:
    void receive(const CaptureBuffer& buffer, const AudioArtifact::Source& source, double start,
                 double duration) override;
    // Puts `handoff` in place for `source`, or removes the source's handoff when null.
    void install(std::shared_ptr<LiveAudioHandoff> handoff, const AudioArtifact::Source& source);
    void removeAll();

private:
    Mutex mutex_;
    std::map<AudioArtifact::Source, std::shared_ptr<LiveAudioHandoff>> handoffs_ GUARDED_BY(mutex_);
};

}  // namespace nolt
