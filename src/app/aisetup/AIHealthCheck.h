// The AI health check: the facts a probe gathered about the chosen transcription and writing
// (models present, the Ollama service, the built-in writer, the subscription tool's sign-in,
// the stored keys, free disk space), turned into three items (transcription, writing, disk),
// each with a status, one sentence and the fixes offered as buttons. Pure functions and plain
// values; any thread.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ai/APIKeyState.h"
#include "app/ai/SubscriptionStatus.h"
#include "app/aisetup/AISetupSummary.h"
#include "app/writers/LocalWriterRuntime.h"
#include "core/model/ModelChoice.h"

namespace nolt {

struct AIHealthFacts {
    ModelChoice transcription;
    ModelChoice writing;
    // The neural speech model file of the transcription choice is in the models folder.
    bool speechModelDownloaded = false;
    // notInstalled also when neither choice uses Ollama (not looked at).
    LocalRuntimeStatus ollama;
    bool embeddedAvailable = false;
    std::set<std::string> embeddedModels;
    std::optional<SubscriptionState> subscription;
    std::map<AIProvider::Value, APIKeyState> keys;
    std::optional<double> freeDiskGB;
    bool operator==(const AIHealthFacts&) const = default;
};

struct AIHealthFix {
    enum class Kind {
        prepareTranscription,
        downloadModel,
        downloadEmbeddedModel,
        copyCommand,
        installOllama,
        openAISettings,
        manageStorage,
        recheck,
    };
    Kind kind = Kind::recheck;
    // The transcription choice, the model name or the command, by kind.
    ModelChoice choice;
    std::string text;

    std::string label() const;
    bool operator==(const AIHealthFix&) const = default;
};

struct AIHealthItem {
    enum class Status { ok, warning, problem };
    std::string id;
    std::string title;
    Status status = Status::ok;
    std::string detail;
    std::vector<AIHealthFix> fixes;
    bool operator==(const AIHealthItem&) const = default;
};

namespace AIHealthCheck {

// The Ollama tags the setup may pull by itself.
using VettedTags = std::set<std::string>;

AIHealthItem transcription(const AIHealthFacts& facts, const VettedTags& vetted);
AIHealthItem writing(const AIHealthFacts& facts, const VettedTags& vetted, const AISetupSummary::BuiltInName& name);
AIHealthItem disk(const AIHealthFacts& facts);

}  // namespace AIHealthCheck

}  // namespace nolt
