// What the app model drives of the live speaker controller while a meeting records: guesses
// begun on one source and following the live transcript's rows, the router the capture's audio
// goes to, a switch of source when the capture mode changes, the pause of a recording, and the
// stop.
//
// Threads: main thread only, except that the router receives on the capture's queue.
#pragma once

#include <memory>

#include "app/live/LiveAudioReceiver.h"
#include "app/live/LiveTranscription.h"
#include "core/model/AudioArtifact.h"

namespace nolt {

class LiveSpeakerGuesses {
public:
    virtual ~LiveSpeakerGuesses() = default;

    // Starts guessing on `source` (when guesses are switched on, without downloading a model),
    // taking the rows of `transcript`, which must outlive the guesses' run.
    virtual void begin(const AudioArtifact::Source& source, LiveTranscription& transcript) = 0;
    // Held weakly by the tap.
    virtual std::shared_ptr<LiveAudioReceiver> router() = 0;
    // Nothing when `source` is the one in use.
    virtual void switchSource(const AudioArtifact::Source& source) = 0;
    // A pause tears the guesses down until the resume starts them again afresh.
    virtual void setRecordingPaused(bool paused) = 0;
    virtual void stop() = 0;
};

}  // namespace nolt
