/*
 * Turns a snapshot of facts about this computer into health items, each with a status, a sentence
 * and the fixes to offer. transcription() and writing() switch on the chosen provider and hand
 * Ollama, API key and subscription choices to shared helpers, so the same cause reads alike in
 * both; disk() stands alone. Nothing is probed here: the answers are as fresh as the facts passed
 * in. AIHealthFix::label() gives the button text for a fix.
 */
#include "app/aisetup/AIHealthCheck.h"

#include <algorithm>

#include "app/speech/LocalAIPlan.h"

namespace nolt {

namespace {

using Status = AIHealthItem::Status;
using Fix = AIHealthFix;
using FixKind = AIHealthFix::Kind;

// Leaves the fix's model choice at its default. A fix that needs the choice is built directly, as
// transcription() does for Whisper.
Fix fix(FixKind kind, std::string text = {}) { return Fix{kind, {}, std::move(text)}; }

// Checks in the order in which a person has to act: install Ollama, start it, then download the
// model. The first gap found is the one reported.
AIHealthItem ollamaItem(std::string id, std::string title, const std::string& model, const AIHealthFacts& facts,
                        const AIHealthCheck::VettedTags& vetted) {
    switch (facts.ollama.kind) {
        case LocalRuntimeStatus::Kind::notInstalled:
            return {
                id, title, Status::problem, "Ollama isn't installed on this computer.", {fix(FixKind::installOllama)}};
        case LocalRuntimeStatus::Kind::notRunning:
            return {id,
                    title,
                    Status::problem,
                    "Ollama isn't running. Start it and Nolt will find it.",
                    {fix(FixKind::recheck)}};
        case LocalRuntimeStatus::Kind::running: break;
    }
    // The list counts only once Ollama is known to be running. The name has to match in full, tag
    // included.
    if (std::ranges::find(facts.ollama.models, model) != facts.ollama.models.end()) {
        return {id, title, Status::ok, "Ollama is running and the model is downloaded.", {}};
    }
    // A download is offered for vetted tags and for this one further tag. Any other missing model
    // leads to the AI settings, where another can be picked.
    const bool pullable = vetted.contains(model) || model == "gemma4:e2b-it-qat";
    return {id,
            title,
            Status::problem,
            "Ollama is running, but " + model + " isn't downloaded.",
            {pullable ? fix(FixKind::downloadModel, model) : fix(FixKind::openAISettings)}};
}

AIHealthItem keyItem(std::string id, std::string title, AIProvider provider, const AIHealthFacts& facts) {
    const std::string name(provider.id());
    const auto found = facts.keys.find(provider.value());
    // A provider without an entry is treated like one with an empty key, so a gap in the facts
    // reads as "no API key" and is not an error.
    const APIKeyState state = found == facts.keys.end() ? APIKeyState::of(APIKeyState::Kind::empty) : found->second;
    using Kind = APIKeyState::Kind;
    switch (state.kind) {
        case Kind::empty:
            return {id,
                    title,
                    Status::problem,
                    "There's no " + name + " API key on this computer.",
                    {fix(FixKind::openAISettings)}};
        case Kind::valid:
        // A saved key gets the same item as one known to be valid.
        case Kind::saved: return {id, title, Status::ok, name + " key works.", {}};
        case Kind::invalid: return {id, title, Status::problem, state.message(), {fix(FixKind::openAISettings)}};
        // No fix is attached here, unlike in the default case below, which offers another check.
        case Kind::rateLimited: return {id, title, Status::warning, state.message(), {}};
        default: return {id, title, Status::warning, state.message(), {fix(FixKind::recheck)}};
    }
}

// The facts carry a single subscription state and not one per tool, so it has to belong to the
// tool chosen for writing. Every provider other than the Claude subscription is worded as Codex.
AIHealthItem subscriptionItem(std::string id, std::string title, AIProvider provider, const AIHealthFacts& facts) {
    const SubscriptionProduct& product =
        provider == AIProvider::claudeSubscription ? SubscriptionProduct::claude() : SubscriptionProduct::codex();
    // No state at all means that no check was made. That is a warning, because nothing is known to
    // be wrong.
    if (!facts.subscription) {
        return {id, title, Status::warning, "Not checked. Choose Check again.", {fix(FixKind::recheck)}};
    }
    const SubscriptionState& state = *facts.subscription;
    const std::string headline = product.headline(state);
    if (std::holds_alternative<SubscriptionState::SignedIn>(state.value))
        return {id, title, Status::ok, headline + ".", {}};
    if (std::holds_alternative<SubscriptionState::SignedOut>(state.value) ||
        std::holds_alternative<SubscriptionState::WrongSignIn>(state.value)) {
        // The headline has no full stop, so one is added before the command: "Claude Code —
        // installed, not signed in. Run claude auth login in a terminal." Copying the command
        // comes first and checking again second, the order in which they are used.
        return {id,
                title,
                Status::problem,
                headline + ". Run " + product.signInCommand + " in a terminal.",
                {fix(FixKind::copyCommand, product.signInCommand), fix(FixKind::recheck)}};
    }
    if (std::holds_alternative<SubscriptionState::NotInstalled>(state.value)) {
        return {id,
                title,
                Status::problem,
                product.name + " isn't installed. Install it, then sign in.",
                {fix(FixKind::copyCommand, product.installCommand), fix(FixKind::recheck)}};
    }
    // An item is a finished answer, so a check still under way is worded as one that gave no
    // result, with the offer to repeat it.
    if (std::holds_alternative<SubscriptionState::Checking>(state.value)) {
        return {id, title, Status::warning, "Couldn't check the sign-in.", {fix(FixKind::recheck)}};
    }
    // Unknown is the one state left here. guidance() gives its stored sentence followed by "Choose
    // Check again.", which matches the fix beside it.
    return {id, title, Status::warning, product.guidance(state).value_or(""), {fix(FixKind::recheck)}};
}

}  // namespace

// Each kind is listed and there is no default, so a compiler can warn when a new kind has no
// label. The empty string after the switch covers a value outside the enum.
std::string AIHealthFix::label() const {
    switch (kind) {
        case Kind::prepareTranscription: return "Download now";
        case Kind::downloadModel:
        case Kind::downloadEmbeddedModel: return "Download model";
        case Kind::copyCommand: return "Copy command";
        case Kind::installOllama: return "Get Ollama";
        case Kind::openAISettings: return "Open AI settings";
        case Kind::manageStorage: return "Manage storage";
        case Kind::recheck: return "Check again";
    }
    return {};
}

namespace AIHealthCheck {

AIHealthItem transcription(const AIHealthFacts& facts, const VettedTags& vetted) {
    // A reference into the facts, which therefore have to stay alive for the length of the call.
    const ModelChoice& choice = facts.transcription;
    std::string title = "Transcription: " + AISetupSummary::transcriptionName(choice);
    const std::string id = "transcription";
    switch (choice.provider().value()) {
        case AIProvider::onDevice:
        case AIProvider::systemSpeechAnalyzer:
            return {id, title, Status::ok, "Built into Nolt. Needs no download.", {}};
        case AIProvider::whisper:
            if (facts.speechModelDownloaded) return {id, title, Status::ok, "Model downloaded. Works offline.", {}};
            // A warning and not a problem, because the first meeting downloads the model by
            // itself. The fix carries the whole choice, so its handler knows which model to
            // prepare.
            return {id,
                    title,
                    Status::warning,
                    "The model isn't downloaded yet. The first meeting will download it, or do it now.",
                    {Fix{FixKind::prepareTranscription, choice, {}}}};
        case AIProvider::ollama: return ollamaItem(id, std::move(title), choice.model, facts, vetted);
        case AIProvider::openAI:
        case AIProvider::groq: return keyItem(id, std::move(title), choice.provider(), facts);
        // Reached by providers that write notes but do not transcribe, such as Anthropic, Gemini
        // and the subscriptions.
        default:
            return {
                id,
                title,
                Status::problem,
                std::string(choice.providerName()) + " can't transcribe. Choose a transcription engine in Settings.",
                {fix(FixKind::openAISettings)}};
    }
}

AIHealthItem writing(const AIHealthFacts& facts, const VettedTags& vetted, const AISetupSummary::BuiltInName& name) {
    const ModelChoice& choice = facts.writing;
    std::string title = "Notes: " + AISetupSummary::writingName(choice, name);
    const std::string id = "writing";
    switch (choice.provider().value()) {
        case AIProvider::ollama: return ollamaItem(id, std::move(title), choice.model, facts, vetted);
        case AIProvider::embeddedLlama:
            // Tested before the downloads, since a model on disk is of no use while the built-in
            // writer itself is missing.
            if (!facts.embeddedAvailable) {
                return {
                    id,
                    title,
                    Status::problem,
                    "Nolt's built-in writer is missing from this copy of Nolt. Reinstall Nolt, or pick another writer.",
                    {fix(FixKind::openAISettings)}};
            }
            if (facts.embeddedModels.contains(choice.model)) {
                return {id,
                        title,
                        Status::ok,
                        "Downloaded. Runs inside Nolt with no other app, and unloads after each note.",
                        {}};
            }
            // A paused download and one that was not started look the same in the facts, so the
            // sentence names both. The fix carries the model id, and no wider choice is needed.
            return {id,
                    title,
                    Status::problem,
                    "The note-writing model isn't downloaded yet, or its download was paused.",
                    {fix(FixKind::downloadEmbeddedModel, choice.model)}};
        // Reported as a problem whatever the facts say; no field is consulted for this provider.
        case AIProvider::systemLanguageModel:
            return {id,
                    title,
                    Status::problem,
                    "The platform's on-device writing isn't available on this computer. Pick another writer.",
                    {fix(FixKind::openAISettings)}};
        case AIProvider::openAI:
        case AIProvider::anthropic:
        case AIProvider::gemini:
        case AIProvider::groq: return keyItem(id, std::move(title), choice.provider(), facts);
        case AIProvider::claudeSubscription:
        case AIProvider::codexSubscription: return subscriptionItem(id, std::move(title), choice.provider(), facts);
        // Takes the providers that cannot write notes, such as Whisper and the on-device speech
        // engines.
        default:
            return {id,
                    title,
                    Status::problem,
                    std::string(choice.providerName()) + " can't write notes. Choose a writer in Settings.",
                    {fix(FixKind::openAISettings)}};
    }
}

AIHealthItem disk(const AIHealthFacts& facts) {
    // Has to come before the value is read below. An unmeasured disk is a warning without a fix,
    // as there is no known shortage to act on.
    if (!facts.freeDiskGB) return {"disk", "Disk space", Status::warning, "Couldn't measure free space.", {}};
    const std::string size = LocalAIPlan::formatGB(*facts.freeDiskGB) + " free.";
    // Compares the measured number and not its formatted text: 4.9 is a problem, while exactly 5
    // is fine.
    if (*facts.freeDiskGB < 5) {
        return {"disk",
                "Disk space",
                Status::problem,
                size + " Recordings and model downloads need room. Free some space or remove old audio.",
                {fix(FixKind::manageStorage)}};
    }
    return {"disk", "Disk space", Status::ok, size, {}};
}

}  // namespace AIHealthCheck

}  // namespace nolt
