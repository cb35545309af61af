// The private AI setup's steps as the app performs them: the neural transcriber loads its
// model, the speech analyzer's model is asked for, the Ollama runtime reports, pulls and
// answers, the built-in writer downloads and answers, and the platform's on-device writer is
// asked for one answer. It keeps no state of its own.
//
// Threads: the main thread; the engines must outlive it.
#pragma once

#include "app/speech/SystemSpeechModel.h"
#include "app/speech/LocalWhisperTranscriber.h"
#include "app/writers/EmbeddedLlamaRuntime.h"
#include "app/writers/PrivateSetupActions.h"

namespace nolt {

class LivePrivateSetupActions final : public PrivateSetupActions {
public:
    LivePrivateSetupActions(LocalWriterRuntime& runtime, LocalWriterRuntime& embedded,
                            LocalWhisperTranscriber& transcriber, SystemSpeechModel& speechModel);

    Task<Done> prepareTranscription(ModelChoice choice) override;
    // The speech analyzer's model for automatic language; a state that says the language is
    // unsupported or the download failed is the error, with the state's sentence.
    Task<Done> prepareSystemSpeechAnalyzer(FractionProgress progress) override;
    Task<LocalRuntimeStatus> writerRuntimeStatus() override;
    Task<Done> downloadWriter(std::string tag, Progress progress) override;
    Task<Done> downloadEmbedded(std::string engineID, Progress progress) override;
    // The writer's short test answer; only success or failure counts. Providers other than
    // Ollama, the built-in writer and the platform model have nothing to test.
    Task<Done> verifyWriter(ModelChoice choice) override;

private:
    LocalWriterRuntime& runtime_;
    LocalWriterRuntime& embedded_;
    LocalWhisperTranscriber& transcriber_;
    SystemSpeechModel& speechModel_;
};

}  // namespace nolt
