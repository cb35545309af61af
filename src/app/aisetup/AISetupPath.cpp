/*
 * Turns a setup path into its fixed wording, a writing provider into its path, and a pair of model
 * choices into the promise shown for a path. `named` looks a text up by running `name` over `all`,
 * so the two directions can't disagree. `promise` takes the audio half of its sentence from
 * `audioPart` and adds the half about notes itself.
 */
#include "app/aisetup/AISetupPath.h"

namespace nolt::AISetupPaths {

namespace {

// The on-device test comes first, so the default case is left for a provider that sends data out
// but has no receiver named here.
std::string audioPart(AIProvider provider) {
    if (!provider.sendsDataOffDevice()) return "Audio stays on this computer";
    switch (provider.value()) {
        case AIProvider::openAI:
        case AIProvider::codexSubscription: return "Audio goes to OpenAI";
        case AIProvider::anthropic:
        case AIProvider::claudeSubscription: return "Audio goes to Anthropic";
        case AIProvider::gemini: return "Audio goes to Google";
        case AIProvider::groq: return "Audio goes to Groq";
        default: return "Audio goes to your provider";
    }
}

}  // namespace

std::string_view name(AISetupPath path) {
    switch (path) {
        case AISetupPath::onThisComputer: return "onThisComputer";
        case AISetupPath::subscription: return "subscription";
        case AISetupPath::apiKey: return "apiKey";
    }
    return {};
}

std::optional<AISetupPath> named(std::string_view text) {
    for (AISetupPath path : all) {
        if (name(path) == text) return path;
    }
    return std::nullopt;
}

std::string_view title(AISetupPath path) {
    switch (path) {
        case AISetupPath::onThisComputer: return "Private — everything stays on this computer";
        case AISetupPath::subscription: return "Use my subscription (Claude or ChatGPT)";
        case AISetupPath::apiKey: return "Use an API key";
    }
    return {};
}

// Whatever needs no key and is neither subscription lands on onThisComputer, without
// `sendsDataOffDevice` being asked.
AISetupPath of(AIProvider writingProvider) {
    if (writingProvider.requiresAPIKey()) return AISetupPath::apiKey;
    if (writingProvider == AIProvider::claudeSubscription || writingProvider == AIProvider::codexSubscription) {
        return AISetupPath::subscription;
    }
    return AISetupPath::onThisComputer;
}

// `localWriter` matters only for onThisComputer; the other two paths return before it is read and
// are never local, even when the audio stays here.
Promise promise(AISetupPath path, const ModelChoice& transcription, const std::optional<ModelChoice>& localWriter) {
    const bool audioLeaves = transcription.provider().sendsDataOffDevice();
    const std::string audio = audioPart(transcription.provider());
    switch (path) {
        case AISetupPath::subscription:
            return {audio + "; note text goes to Anthropic or OpenAI under your plan's limits.", false};
        case AISetupPath::apiKey: return {audio + "; note text goes to the provider you pick. You pay per use.", false};
        case AISetupPath::onThisComputer: break;
    }
    if (!localWriter) return {"Audio never leaves this computer. No account, no cost.", !audioLeaves};
    // One remote half is enough to drop the full promise: local notes with audio sent to Groq give
    // "Audio goes to Groq" and false.
    if (audioLeaves || localWriter->provider().sendsDataOffDevice()) return {audio, false};
    return {"Audio and notes never leave this computer. No account, no cost.", true};
}

}  // namespace nolt::AISetupPaths
