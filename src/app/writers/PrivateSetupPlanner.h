// The steps of a private AI setup run: the transcription steps the plan's transcription choice
// needs, then, for the writer the person picked, its steps and a short test note. Every step
// starts pending.
//
//   whisper               transcription, and systemSpeechAnalyzer when live captions use the speech analyzer
//   systemSpeechAnalyzer  systemSpeechAnalyzer
//   Ollama writer         writerRuntime, writerModel, verify
//   built-in writer       embeddedModel, verify
//   platform model        verify
//
// A pure function of its arguments: any thread.
#pragma once

#include <optional>
#include <vector>

#include "app/speech/LocalAIPlan.h"
#include "app/writers/PrivateSetupStep.h"

namespace nolt::PrivateSetupPlanner {

std::vector<PrivateSetupStep> steps(const LocalAIPlan& plan, const std::optional<LocalWriterOption>& writer);

// The writer choice a run sets up for an option: Ollama with its tag, the built-in writer with
// its engine id, or the platform model "system".
ModelChoice writerChoice(const LocalWriterOption& writer);

}  // namespace nolt::PrivateSetupPlanner
