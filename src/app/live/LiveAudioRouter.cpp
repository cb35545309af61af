/*
 * Looks up a source's handoff under the lock, but calls offer() and finish() after releasing it,
 * so the router's lock is never held while a handoff takes its own.
 */
#include "app/live/LiveAudioRouter.h"

#include <utility>

#include "core/base/MutexLock.h"

namespace nolt {

void LiveAudioRouter::receive(const CaptureBuffer& buffer, const AudioArtifact::Source& source, double start,
                              double duration) {
    std::shared_ptr<LiveAudioHandoff> handoff;
    {
        const MutexLock lock(mutex_);
        const auto found = handoffs_.find(source);
        if (found == handoffs_.end()) return;
        // The shared copy keeps the handoff alive if install() or removeAll() retires it
        // meanwhile; an offer arriving after finish() is then refused.
        handoff = found->second;
    }
    handoff->offer({buffer, start, duration});
}

void LiveAudioRouter::install(std::shared_ptr<LiveAudioHandoff> handoff, const AudioArtifact::Source& source) {
    std::shared_ptr<LiveAudioHandoff> retired;
    {
        const MutexLock lock(mutex_);
        const auto found = handoffs_.find(source);
        // Installing the same handoff again must change nothing, or it would be finished while
        // still in use.
        if (found != handoffs_.end() && found->second == handoff) return;
        if (found != handoffs_.end()) {
            retired = std::move(found->second);
            handoffs_.erase(found);
        }
        if (handoff) handoffs_.emplace(source, std::move(handoff));
    }
    if (retired) retired->finish();
}

void LiveAudioRouter::removeAll() {
    std::map<AudioArtifact::Source, std::shared_ptr<LiveAudioHandoff>> retired;
    {
        const MutexLock lock(mutex_);
        retired.swap(handoffs_);
    }
    for (const auto& [source, handoff] : retired) handoff->finish();
}

}  // namespace nolt
