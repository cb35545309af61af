// Transcribes one saved recording on this machine with the neural speech engine (whisper.cpp),
// so that the audio never leaves it. Two model versions exist: "v2" (English) and "v3"
// (multilingual); WhisperModelChoice names the model file of each for this machine's hardware,
// found in the models folder. The transcriber loads each version once and keeps it for the
// life of the process, turns recognised tokens into timed passages, and, when asked, lets the
// person's vocabulary improve spellings: the "spelling helper" decodes the recording again with
// the vocabulary as the decoder's prompt, and WhisperVocabularyBoost accepts only small,
// plausible replacements of uncertain words from that second reading.
//
// Threads: the app makes one and calls it from its loop's thread; its tasks touch the table of
// loaded models only there. Reading files, loading models and recognition run on its own serial
// queue, one at a time. A stop of the awaiting task ends recognition inside the engine.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ai/AIError.h"
#include "app/speech/SpeechModelLoader.h"
#include "app/speech/WhisperPreparationStep.h"
#include "app/speech/WhisperVocabularyBoost.h"
#include "app/speech/WhisperModelChoice.h"
#include "core/async/Task.h"
#include "core/base/SerialQueue.h"
#include "core/capture/AudioFileOpener.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/model/TranscriptionLanguage.h"
#include "core/model/TranscriptionResult.h"
#include "platform/speech/NeuralSpeechEngine.h"

namespace nolt {

class LocalWhisperTranscriber final : public SpeechModelLoader {
public:
    using Transcription = std::expected<TranscriptionResult, AIError>;

    // The most vocabulary terms the boost uses.
    static constexpr int kMostTerms = 100;

    // Puts a model file into the models folder when it is not there yet (at once when it is),
    // reporting the fraction received; the error is the person's sentence.
    using FetchFile =
        std::function<Task<std::expected<void, AIError>>(std::string fileName, std::function<void(double)> fraction)>;

    // `engine`, `audio` and `log` must outlive the transcriber; `modelsFolder` holds the model
    // files that `choice` names, which `fetch` (when given) downloads on first use.
    LocalWhisperTranscriber(NeuralSpeechEngine& engine, AudioFileOpener& audio, DiagnosticLog& log,
                            std::filesystem::path modelsFolder, WhisperModelChoice choice, FetchFile fetch = {});
    ~LocalWhisperTranscriber();
    LocalWhisperTranscriber(const LocalWhisperTranscriber&) = delete;
    LocalWhisperTranscriber& operator=(const LocalWhisperTranscriber&) = delete;

    // Loads `model` ("v2" or "v3", any letter case) unless it is loaded, reporting
    // preparingForThisComputer while the file loads. The model files come from the app's model
    // downloads; a missing file fails like any other load failure.
    Task<std::expected<void, AIError>> prepare(std::string model, WhisperPreparationProgress progress) override;

    // The spelling helper is the model of `model` itself, prompted with the terms: preparing it
    // downloads and loads that model as prepare() does, and fails as it fails.
    Task<std::expected<void, AIError>> prepareSpellingHelper(std::string model,
                                                             WhisperPreparationProgress progress) override;

    // The transcript of `file`: its text, its timed passages, the language reported and, when
    // `boosting` is on and terms and token timings remain, the terms the boost wrote in.
    Task<Transcription> transcribe(std::filesystem::path file, std::string model, TranscriptionLanguage language,
                                   std::vector<std::string> vocabulary, bool boosting,
                                   WhisperVocabularyBoost::Tuning tuning);

private:
    Task<std::expected<std::shared_ptr<NeuralSpeechModel>, AIError>> manager(std::string model,
                                                                             WhisperPreparationProgress progress);
    Task<std::expected<NeuralRecognition, NeuralSpeechError>> recognize(
        std::shared_ptr<NeuralSpeechModel> model, std::shared_ptr<const std::vector<float>> samples,
        std::optional<std::string> hint, std::string prompt);
    // Absent: the helper did not run; an empty outcome: it ran and changed nothing.
    Task<std::expected<std::optional<std::optional<WhisperVocabularyBoost::Outcome>>, AIError>> boost(
        std::shared_ptr<NeuralSpeechModel> model, std::shared_ptr<const std::vector<float>> samples,
        std::optional<std::string> hint, const NeuralRecognition& first, std::vector<std::string> terms,
        WhisperVocabularyBoost::Tuning tuning);

    NeuralSpeechEngine& engine_;
    AudioFileOpener& audio_;
    DiagnosticLog& log_;
    std::filesystem::path modelsFolder_;
    WhisperModelChoice choice_;
    FetchFile fetch_;
    // One loaded model per version, under the version exactly as the caller spelled it.
    std::map<std::string, std::shared_ptr<NeuralSpeechModel>> managers_;
    // Last: destroyed first, so that no job outlives what it uses.
    SerialQueue queue_;
};

}  // namespace nolt
