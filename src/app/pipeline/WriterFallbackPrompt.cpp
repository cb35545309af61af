/*
 * Turns a failed writer's offer into a prompt, and the index of the pressed button back into an
 * answer. The two directions share no stored state: they agree because alert, stopButton and
 * answer all derive the button order from shown() and settingsShown(). All three must therefore
 * get the same offer and the same aiSettings value for one question.
 */
#include "app/pipeline/WriterFallbackPrompt.h"

#include <algorithm>

namespace nolt::WriterFallbackPrompt {

namespace {

constexpr std::size_t kShownAlternatives = 2;

std::size_t shown(const WriterFallbackDecision::Offer& offer) {
    return std::min(offer.alternatives.size(), kShownAlternatives);
}

// The settings button is there only when the app can open the tab and the message sends the
// person there.
bool settingsShown(const WriterFallbackDecision::Offer& offer, bool aiSettings) {
    return aiSettings && offer.place == AppPlace::aiSettings;
}

}  // namespace

// A built-in model's ID goes through builtInName to become readable, while an ollama model is
// shown under its own name.
std::string buttonLabel(const ModelChoice& choice, const BuiltInName& builtInName) {
    switch (choice.provider().value()) {
        case AIProvider::systemLanguageModel: return "Use the platform's built-in model";
        case AIProvider::embeddedLlama: return "Use " + builtInName(choice.model) + " on this computer";
        case AIProvider::ollama: return "Use " + choice.model + " on this computer";
        default: return "Use " + std::string(choice.providerName());
    }
}

Prompt alert(const WriterFallbackDecision::Offer& offer, const BuiltInName& builtInName, bool aiSettings) {
    Prompt prompt;
    prompt.title = offer.title;
    prompt.message = offer.message;
    if (!offer.alternatives.empty()) prompt.message += "\n\nOn-device writing keeps the meeting on this computer.";
    // The order of the pushes below fixes the indexes that stopButton and answer count on. With
    // three alternatives and the settings button, 0 and 1 are the alternatives, 2 is "Try again",
    // 3 opens the settings and 4 is "Not now".
    for (std::size_t index = 0; index < shown(offer); ++index) {
        prompt.buttons.push_back({buttonLabel(offer.alternatives[index], builtInName),
                                  index == 0 ? PromptButton::Role::primary : PromptButton::Role::normal});
    }
    prompt.buttons.push_back(
        {"Try again", offer.alternatives.empty() ? PromptButton::Role::primary : PromptButton::Role::normal});
    if (settingsShown(offer, aiSettings))
        prompt.buttons.push_back({std::string(openTitle(AppPlace::aiSettings)), PromptButton::Role::normal});
    prompt.buttons.push_back({"Not now", PromptButton::Role::cancel});
    return prompt;
}

std::size_t stopButton(const WriterFallbackDecision::Offer& offer, bool aiSettings) {
    // Skips "Try again" and, when present, the settings button: two alternatives with settings
    // give 2 + 2 = 4, no alternatives without settings give 0 + 1 = 1.
    return shown(offer) + (settingsShown(offer, aiSettings) ? 2 : 1);
}

WriterFallbackAnswer answer(const WriterFallbackDecision::Offer& offer, std::size_t button, bool aiSettings) {
    if (button < shown(offer)) return {WriterFallbackAnswer::Kind::use, offer.alternatives[button]};
    if (button == shown(offer)) return {WriterFallbackAnswer::Kind::retry, {}};
    if (settingsShown(offer, aiSettings) && button == shown(offer) + 1) {
        return {WriterFallbackAnswer::Kind::openSettings, {}};
    }
    // Reached by "Not now" and also by an index past the last button, so an unexpected index stops
    // the writer instead of choosing a model.
    return {WriterFallbackAnswer::Kind::stop, {}};
}

}  // namespace nolt::WriterFallbackPrompt
