// The contract between a capture and its sources, seen from the sources: the capture queue to
// deliver on, delivery of one buffer of a track, a source's stream ending with an error, and
// the live system-audio problem (none clears it).
//
// Threads: append() only on captureQueue() (checked); sourceFailed() and systemAudioIssue()
// from any thread, the capture moves the work onto its queue.
#pragma once

#include <optional>
#include <string>

#include "app/capture/CaptureBuffer.h"
#include "core/async/MainLoop.h"
#include "core/model/AudioArtifact.h"

namespace nolt {

class CaptureSink {
public:
    virtual ~CaptureSink() = default;

    virtual MainLoop& captureQueue() = 0;
    virtual void append(const CaptureBuffer& buffer, const AudioArtifact::Source& source) = 0;
    virtual void sourceFailed(std::string message) = 0;
    virtual void systemAudioIssue(std::optional<std::string> message) = 0;
};

}  // namespace nolt
