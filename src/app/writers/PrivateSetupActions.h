// The work behind each kind of private AI setup step, one operation per kind, for the setup
// runner. Operations are tasks awaited on the main thread; long work suspends. Progress may be
// reported from any thread, as often as the work likes. Errors carry complete sentences for
// the person.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "app/ai/AIError.h"
#include "app/writers/LocalWriterRuntime.h"
#include "core/async/Task.h"
#include "core/model/ModelChoice.h"

namespace nolt {

class PrivateSetupActions {
public:
    using Done = std::expected<void, AIError>;
    // A completed fraction from 0 to 1, or none while unknown.
    using FractionProgress = std::function<void(std::optional<double> fraction)>;
    using Progress = LocalWriterRuntime::Progress;

    virtual ~PrivateSetupActions() = default;

    // Loads the neural transcription model of `choice`, downloading it when needed.
    virtual Task<Done> prepareTranscription(ModelChoice choice) = 0;
    // Gets the platform speech analyzer's model for automatic language selection.
    virtual Task<Done> prepareSystemSpeechAnalyzer(FractionProgress progress) = 0;
    // Whether the local Ollama service is installed and running, with its local models.
    virtual Task<LocalRuntimeStatus> writerRuntimeStatus() = 0;
    // Pulls an Ollama model; progress is the service's status text and a fraction.
    virtual Task<Done> downloadWriter(std::string tag, Progress progress) = 0;
    // Downloads and checks the built-in writer's model; progress is its message and a fraction.
    virtual Task<Done> downloadEmbedded(std::string engineID, Progress progress) = 0;
    // Writes a short test note with the writer.
    virtual Task<Done> verifyWriter(ModelChoice choice) = 0;
};

}  // namespace nolt
