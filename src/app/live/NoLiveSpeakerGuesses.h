// The live speaker guesses of a machine without a live recognizer, where no live transcript
// session ever begins for them to follow. Any thread; it holds nothing.
#pragma once

#include <memory>

#include "app/live/LiveSpeakerGuesses.h"

namespace nolt {

class NoLiveSpeakerGuesses final : public LiveSpeakerGuesses {
public:
    void begin(const AudioArtifact::Source&, LiveTranscription&) override {}
    std::shared_ptr<LiveAudioReceiver> router() override { return nullptr; }
    void switchSource(const AudioArtifact::Source&) override {}
    void setRecordingPaused(bool) override {}
    void stop() override {}
};

}  // namespace nolt
