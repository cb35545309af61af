// How a source and its callbacks hold the capture they deliver to: weakly, under a lock, so a
// source never keeps a capture alive and a callback that finds no capture drops its data
// without a word. deliver() is the one way a source hands a buffer over: it queues the append
// on the capture's queue, where the capture is looked up again.
//
// Threads: any. The lock is held only while storing or loading the reference, never while
// calling the sink.
#pragma once

#include <memory>

#include "app/capture/CaptureSink.h"
#include "core/base/MutexLock.h"

namespace nolt {

class CaptureSinkReference {
public:
    void set(const std::shared_ptr<CaptureSink>& sink) {
        MutexLock lock(mutex_);
        value_ = sink;
    }
    std::shared_ptr<CaptureSink> current() const {
        MutexLock lock(mutex_);
        return value_.lock();
    }

    // Queues `buffer` of `source` on the capture's queue; nothing when the capture is gone.
    void deliver(CaptureBuffer buffer, const AudioArtifact::Source& source) const {
        std::shared_ptr<CaptureSink> sink = current();
        if (!sink) return;
        std::weak_ptr<CaptureSink> weak = sink;
        sink->captureQueue().post([weak, buffer = std::move(buffer), source] {
            if (std::shared_ptr<CaptureSink> target = weak.lock()) target->append(buffer, source);
        });
    }

private:
    mutable Mutex mutex_;
    std::weak_ptr<CaptureSink> value_ GUARDED_BY(mutex_);
};

}  // namespace nolt
