// What the app says and offers when writing a meeting's notes failed: one sentence on why the
// chosen writer stopped, that nothing is lost, and the other writers already usable on this
// computer (at most one built-in model and one vetted Ollama model). The pipeline asks the
// person and goes on by the answer.
//
// decide and reasonText are pure (any thread). current() looks at this computer through the
// probes it is given and is a Task (any loop).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ai/AIError.h"
#include "app/ai/OllamaModel.h"
#include "core/async/Task.h"
#include "core/files/FileSystem.h"
#include "core/model/ModelChoice.h"

namespace nolt {

// The local writers that exist right now.
struct WriterFallbackEnvironment {
    // The platform's own on-device language model; none exists on Linux.
    bool systemLanguageModelAvailable = false;
    // Installed Ollama models (no cloud models, none of size 0); none when Ollama did not answer.
    std::optional<std::vector<std::string>> ollamaModels;
    // Fully downloaded built-in writer models, smallest model file first; empty without the helper.
    std::vector<std::string> embeddedModels;

    // How current() looks at this computer.
    struct Probes {
        // The Ollama service's installed models; none when it did not answer.
        std::function<Task<std::optional<std::vector<OllamaModel>>>()> ollamaModels;
        // The built-in writer's helper program.
        std::filesystem::path helperProgram;
        // The built-in writer's downloaded model ids, in download order.
        std::function<std::vector<std::string>()> downloadedModels;
        // The size of a model's GGUF file as the recommendations list it; none when unknown.
        std::function<std::optional<std::int64_t>(const std::string& id)> modelFileSize;
    };

    // The helper program is looked at through `files`, which must outlive the task.
    static Task<WriterFallbackEnvironment> current(FileSystem& files, Probes probes);

    bool operator==(const WriterFallbackEnvironment&) const = default;
};

// An offer to make, or none: a stop of the processing is an ordinary error, not a question.
struct WriterFallbackDecision {
    struct Offer {
        std::string title;
        std::string message;
        std::vector<ModelChoice> alternatives;
        // Where the message sends the person, when it names a place in the app.
        std::optional<AppPlace> place;
        bool operator==(const Offer&) const = default;
    };
    std::optional<Offer> offer;
    bool operator==(const WriterFallbackDecision&) const = default;
};

// The person's answer to an offer.
struct WriterFallbackAnswer {
    // openSettings: stop, and open Settings on the AI & cost tab.
    enum class Kind { use, retry, stop, openSettings };
    Kind kind = Kind::stop;
    // For `use`: one of the offer's alternatives.
    ModelChoice choice;
    bool operator==(const WriterFallbackAnswer&) const = default;
};

namespace WriterFallback {

// `builtInName` is the failed built-in model's display name when the choice is one.
WriterFallbackDecision decide(const AIError& error, const ModelChoice& failed,
                              const WriterFallbackEnvironment& environment, const std::set<std::string>& vettedTags,
                              const std::string& builtInName = {});
std::string reasonText(const AIError& error, const ModelChoice& failed, const std::string& builtInName = {});

// How a writing choice is named in these sentences.
std::string writingName(const ModelChoice& choice, const std::string& builtInName = {});

}  // namespace WriterFallback

}  // namespace nolt
