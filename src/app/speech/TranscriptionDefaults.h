// The two built-in transcription choices (the system's speech engine and the neural model)
// and the transcription providers the settings offer on this computer. Pure; any thread.
#pragma once

#include <vector>

#include "core/model/AIProvider.h"
#include "core/model/ModelChoice.h"

namespace nolt::TranscriptionDefaults {

// The system's speech analyzer, model "auto".
ModelChoice builtIn();
// The neural model, "v3".
ModelChoice whisper();

// Every provider that transcribes, in provider order, without the system speech engine that
// this computer lacks: onDevice when the speech analyzer is available, else systemSpeechAnalyzer.
std::vector<AIProvider> transcriptionProviders(bool speechAnalyzerAvailable);

}  // namespace nolt::TranscriptionDefaults
