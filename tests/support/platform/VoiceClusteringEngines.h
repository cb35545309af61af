// The speaker engines of the running app, for tests that find speakers for real: Nolt's voice
// clustering for the standard engine, none for the engines without a model here. Header-only;
// the engines it makes are used as the diarizer uses them.
#pragma once

#include <memory>

#include "app/speech/LocalSpeakerDiarizer.h"
#include "platform/speech/VoiceClusteringEngine.h"

namespace nolt::test {

inline LocalSpeakerDiarizer::EngineMaker voiceClusteringEngines() {
    return [](SpeakerEngine engine) -> std::unique_ptr<SpeakerDiarizationEngine> {
        if (engine == SpeakerEngine::offlineVBx) return std::make_unique<VoiceClusteringEngine>();
        return nullptr;
    };
}

}  // namespace nolt::test
