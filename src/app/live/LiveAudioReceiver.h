// Where the live audio tap hands each captured buffer: the router of one live controller,
// which offers it to that source's bounded handoff and never blocks (a full handoff drops and
// counts the buffer).
//
// Threads: receive() is called on the capture's queue; implementations lock what they share.
#pragma once

#include "app/capture/CaptureBuffer.h"
#include "core/model/AudioArtifact.h"

namespace nolt {

class LiveAudioReceiver {
public:
    virtual ~LiveAudioReceiver() = default;

    // `start` is the buffer's place on the recording's timeline and `duration` its length, in
    // seconds, as the capture gives them.
    virtual void receive(const CaptureBuffer& buffer, const AudioArtifact::Source& source, double start,
                         double duration) = 0;
};

}  // namespace nolt
