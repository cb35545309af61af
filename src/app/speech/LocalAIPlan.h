// The on-this-computer AI plan that the AI setup shows: which engine transcribes saved
// recordings and what it still downloads, whether live captions are possible, which note
// writers are offered in which order, which one is preselected, what each still downloads and
// whether it fits on the disk, and one recommendation sentence. Made from the hardware
// profile, what is already on the computer (LocalAIEnvironment) and the recommendation table.
// Plain values and pure functions; any thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/speech/HardwareProfile.h"
#include "app/speech/LocalModelStore.h"
#include "app/speech/ModelRecommendations.h"
#include "core/model/ModelChoice.h"

namespace nolt {

struct LocalAIEnvironment {
    bool speechAnalyzerAvailable = false;  // the platform's speech analyzer: never on Linux
    bool whisperV3Downloaded = false;      // the neural speech model is in place
    std::optional<std::vector<std::string>> ollamaModels;
    bool embeddedRuntimeAvailable = false;                     // nolt-llm is beside the app and executable
    std::set<std::string> embeddedModels;                      // writer ids whose model file is complete
    std::map<std::string, std::int64_t> embeddedPartialBytes;  // only sizes above 0

    // The partial downloads in `store` of the table's built-in writers, by engine id.
    static std::map<std::string, std::int64_t> partialDownloads(const LocalModelStore& store,
                                                                const ModelRecommendations& table);

    bool operator==(const LocalAIEnvironment&) const = default;
};

struct LocalWriterOption {
    struct Kind {
        enum class Case { embedded, ollama };
        Case kind = Case::embedded;
        std::string value;  // the engine id (embedded) or the Ollama tag (ollama)

        bool operator==(const Kind&) const = default;
    };

    std::string id;
    Kind kind;
    std::string displayName;
    double downloadGB = 0;
    bool alreadyInstalled = false;
    bool isTierDefault = false;
    bool fitsOnDisk = true;
    std::optional<double> resumeFraction;

    // The label in the writer picker, with what is left to download.
    std::string plainLabel() const;
    // The same without a size, for the recommendation sentence: the card gives its one size
    // figure in the estimate beside the start button, which counts every download together.
    std::string briefLabel() const;

    bool operator==(const LocalWriterOption&) const = default;

private:
    std::string label(bool sized) const;
};

struct LocalAIPlan {
    std::string tierID;
    std::string machine;
    ModelChoice transcription;
    std::string transcriptionName;
    double transcriptionDownloadGB = 0;
    bool liveCaptions = false;
    std::vector<LocalWriterOption> writerOptions;
    std::optional<std::string> defaultWriterID;
    std::string userMessage;

    // `recommendations` must hold at least one tier.
    static LocalAIPlan make(const HardwareProfile& profile, const LocalAIEnvironment& environment,
                            const ModelRecommendations& recommendations);

    std::string recommendationLine() const;
    // "0.5 GB" below 1, else whole gigabytes rounded half away from zero: "13 GB".
    static std::string formatGB(double gigabytes);

    bool operator==(const LocalAIPlan&) const = default;
};

}  // namespace nolt
