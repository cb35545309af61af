// The two built-in transcription choices (the system's speech engine and the neural model),
// the transcription providers the settings offer on this computer, and what a speech model's
// arrival changes. Pure; any thread.
#pragma once

#include <vector>

#include "app/store/DevicePreferences.h"
#include "core/model/AIProvider.h"
#include "core/model/ModelChoice.h"

namespace nolt::TranscriptionDefaults {

// The system's speech analyzer, model "auto".
ModelChoice builtIn();
// PocketSphinx as this build stores it: the system's speech recognizer, model "auto".
ModelChoice pocketSphinx();
// Whether PocketSphinx transcribes for `choice`: it serves both system speech providers here.
bool pocketSphinxServes(const ModelChoice& choice);
// The neural model, "v3".
ModelChoice whisper();

// Every provider that transcribes, in provider order, without the system speech engine that
// this computer lacks: onDevice when the speech analyzer is available, else systemSpeechAnalyzer.
std::vector<AIProvider> transcriptionProviders(bool speechAnalyzerAvailable);

// After a neural speech model of `version` ("v2" or "v3") has arrived, however it came: while
// the system's speech engine is chosen, the neural model in the language in force (it hears real
// meetings far better; the system's engine stays the one that needs no download); any other
// choice stays.
DevicePreferences afterSpeechModelArrived(DevicePreferences device, const std::string& version);

}  // namespace nolt::TranscriptionDefaults
