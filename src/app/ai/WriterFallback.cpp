/*
 * Works out what to tell the person when a writer failed, and which local writers could take over.
 * WriterFallbackEnvironment::current() gathers the usable local models through its probes;
 * decide() then combines that snapshot with the error and the failed choice. Stops and the
 * spending pause give an empty decision. Any other error gives an offer, whose message comes from
 * reasonText() and, through it, writingName().
 */
#include "app/ai/WriterFallback.h"

#include <algorithm>

#include "core/text/CaseMapping.h"

namespace nolt {
namespace {

using Bridge = BridgeError::Kind;

// A stop of the work, or the spending pause: an ordinary failure, not a reason to ask.
bool isStop(const AIError& error) {
    if (error.kind == AIError::Kind::budgetPaused) return true;
    if (error.isCancelled()) return true;
    // The detail is tested before it is read. The other subscription failures are not stops and go
    // on to an offer.
    return error.kind == AIError::Kind::subscription && error.subscriptionError &&
           error.subscriptionError->kind == Bridge::stopped;
}

bool containsPhrase(const std::string& text, std::string_view phrase) {
    return CaseMapping::caseFolded(text).find(CaseMapping::caseFolded(phrase)) != std::string::npos;
}

}  // namespace

// The probes are taken by value, which keeps their callables alive in the coroutine's frame while
// the Ollama answer is awaited. systemLanguageModelAvailable is left at its default, false.
Task<WriterFallbackEnvironment> WriterFallbackEnvironment::current(FileSystem& files, Probes probes) {
    WriterFallbackEnvironment environment;
    if (probes.ollamaModels) {
        auto installed = co_await probes.ollamaModels();
        if (installed) {
            // Creates the list before filling it, so an answer without local models gives an empty
            // list, which stays distinct from none for no answer.
            environment.ollamaModels.emplace();
            for (const OllamaModel& model : *installed) {
                if (model.isLocal()) environment.ollamaModels->push_back(model.name);
            }
        }
    }
    // Without a helper that can be executed, the downloaded models are not even asked for and
    // embeddedModels stays empty.
    const bool helperRuns = files.checkAccess(probes.helperProgram, FileAccess::execute).has_value();
    if (helperRuns && probes.downloadedModels) {
        std::vector<std::string> models = probes.downloadedModels();
        auto size = [&](const std::string& id) {
            return probes.modelFileSize ? probes.modelFileSize(id).value_or(0) : 0;
        };
        // An unknown size counts as 0 and sorts first: sizes 4, unknown, 2 come out as unknown, 2,
        // 4. The stable sort keeps equal sizes in download order.
        std::ranges::stable_sort(models, {}, size);
        environment.embeddedModels = std::move(models);
    }
    co_return environment;
}

namespace WriterFallback {

// The names are phrased to open a sentence, since reasonText() continues them with words such as "
// isn't signed in". A built-in model without a display name falls back to its id.
std::string writingName(const ModelChoice& choice, const std::string& builtInName) {
    switch (choice.provider().value()) {
        case AIProvider::systemLanguageModel: return "The platform's built-in model on this computer";
        case AIProvider::ollama: return choice.model + " on this computer";
        case AIProvider::embeddedLlama: return (builtInName.empty() ? choice.model : builtInName) + " on this computer";
        case AIProvider::openAI:
        case AIProvider::anthropic:
        case AIProvider::gemini:
        case AIProvider::groq: return std::string(choice.providerName()) + " API (" + choice.model + ")";
        case AIProvider::claudeSubscription: return "Claude subscription";
        case AIProvider::codexSubscription: return "ChatGPT subscription (Codex)";
        default: return std::string(choice.providerName());
    }
}

// Goes from the most specific cause to the most general. A subscription kind with no sentence of
// its own leaves the switch and ends at the general "failed" sentence.
std::string reasonText(const AIError& error, const ModelChoice& failed, const std::string& builtInName) {
    const std::string name = writingName(failed, builtInName);
    if (error.kind == AIError::Kind::subscription && error.subscriptionError) {
        switch (error.subscriptionError->kind) {
            case Bridge::missingCLI:
                return name + " isn't installed on this computer. Set it up in Settings → AI & cost.";
            case Bridge::wrongAuthentication:
                return name + " isn't signed in. Run " +
                       (failed.provider() == AIProvider::claudeSubscription ? "claude auth login" : "codex login") +
                       " in a terminal.";
            case Bridge::timedOut: return name + " didn't answer within " + error.subscriptionError->limitText() + ".";
            case Bridge::failed:
            case Bridge::invalidOutput: return name + " couldn't finish: " + error.subscriptionError->message();
            default: break;
        }
    }
    if (error.kind == AIError::Kind::missingKey) {
        // Uses the bare provider name, because writingName() would add "API" and the model in the
        // middle of this sentence.
        return "There is no " + std::string(failed.providerName()) +
               " API key on this computer. Add one in Settings → AI & cost.";
    }
    if (error.kind == AIError::Kind::transport && error.transportError) {
        if (error.transportError->kind == HTTPError::Kind::timedOut) return name + " didn't answer in time.";
        return name + " couldn't be reached. Check your internet connection.";
    }
    const std::string sentence = error.message();
    // This case is recognised by the wording of the error's message, so a change to that wording
    // would send it to the general sentence below.
    if (failed.provider() == AIProvider::ollama && containsPhrase(sentence, "not running")) {
        return "Ollama isn't running. Start Ollama, then try again.";
    }
    return name + " failed: " + sentence;
}

// An offer is made even when no alternative is found, so the person still learns the reason. The
// alternatives come in a fixed order: system model, built-in model, Ollama model.
WriterFallbackDecision decide(const AIError& error, const ModelChoice& failed,
                              const WriterFallbackEnvironment& environment, const std::set<std::string>& vettedTags,
                              const std::string& builtInName) {
    if (isStop(error)) return {};
    std::vector<ModelChoice> alternatives;
    if (environment.systemLanguageModelAvailable && failed.provider() != AIProvider::systemLanguageModel) {
        alternatives.emplace_back(AIProvider::systemLanguageModel, "system");
    }
    const bool failedBuiltIn = failed.provider() == AIProvider::embeddedLlama;
    // Without its helper no built-in model writes, however many are downloaded.
    for (const std::string& id : error.missingHelper ? std::vector<std::string>{} : environment.embeddedModels) {
        // current() lists the smallest model first, so the first id kept is the smallest one left.
        // If A failed and the list is A, B, C, then A is skipped, B is offered and C is not
        // reached. The same id under another provider is not skipped.
        if (failedBuiltIn && id == failed.model) continue;
        alternatives.emplace_back(AIProvider::embeddedLlama, id);
        break;
    }
    if (environment.ollamaModels) {
        const bool failedOllama = failed.provider() == AIProvider::ollama;
        for (const std::string& name : *environment.ollamaModels) {
            if (failedOllama && name == failed.model) continue;
            // Takes the first vetted name in the order of the list, so an installed model outside
            // vettedTags is not offered.
            if (!vettedTags.contains(name)) continue;
            alternatives.emplace_back(AIProvider::ollama, name);
            break;
        }
    }
    return {WriterFallbackDecision::Offer{
        .title = "Notes weren't written",
        .message = reasonText(error, failed, builtInName) + " Your transcript and rough notes are saved.",
        .alternatives = std::move(alternatives),
        .place = error.place}};
}

}  // namespace WriterFallback

}  // namespace nolt
