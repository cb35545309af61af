/*
 * Turns each of the pipeline's questions into a prompt with a row of buttons and turns the index
 * of the pressed button back into an answer. An optional settings button changes the positions of
 * those after it, so whether the settings link is wired is read once before asking and used again
 * after the wait.
 */
#include "app/pipeline/PromptCenterPrompts.h"

#include <fmt/format.h>

#include "app/ai/DollarText.h"
#include "app/pipeline/WriterFallbackPrompt.h"
#include "app/store/LibraryBusyGate.h"

namespace nolt {

PromptCenterPrompts::PromptCenterPrompts(PromptCenter& prompts, const LocalWriterFacts& writers,
                                         const Link<AppPlaceOpener>& places)
    : prompts_(prompts), writers_(writers), places_(places) {}

Task<bool> PromptCenterPrompts::approveOverBudget(std::string provider, double spent, double budget) {
    Prompt prompt;
    prompt.title = "Monthly AI budget reached";
    prompt.message = fmt::format(
        "This month's paid API use is about {} (estimated from your rates), at or over your {} budget. Make this {} "
        "call anyway?\n\nOn-device transcription and writing are never blocked. You can raise or remove the budget "
        "in Settings.",
        DollarText::of(spent), DollarText::of(budget), provider);
    prompt.buttons = {{"Continue this time", PromptButton::Role::normal}};
    // The budget is set on the AI & cost tab, which the sentence sends the person to.
    const bool settings = places_.wired();
    if (settings) prompt.buttons.push_back({std::string(openTitle(AppPlace::aiSettings)), PromptButton::Role::normal});
    prompt.buttons.push_back({"Don't call " + provider, PromptButton::Role::cancel});
    // The refusing button is last: index 2 with the settings button (0 continue, 1 settings, 2
    // refuse), index 1 without it.
    const std::size_t stop = prompt.buttons.size() - 1;
    const std::size_t pressed = co_await prompts_.ask(Question<std::size_t>(std::move(prompt), stop));
    // Index 1 means settings only when that button was added; otherwise it is the refusal.
    if (settings && pressed == 1) places_->open(AppPlace::aiSettings);
    // Opening the settings also answers false, so the paid call is not made.
    co_return pressed == 0;
}

Task<WriterFallbackAnswer> PromptCenterPrompts::chooseWriterFallback(WriterFallbackDecision decision) {
    // With nothing to offer, no question is shown and the default answer goes back.
    if (!decision.offer) co_return WriterFallbackAnswer{};
    // Refers into decision, which the coroutine holds by value, so it stays valid across the wait.
    const WriterFallbackDecision::Offer& offer = *decision.offer;
    const WriterFallbackPrompt::BuiltInName name = [this](const std::string& id) {
        return writers_.builtInWriterName(id);
    };
    // The alert, its stop button and the reading of the answer must all get this same value, or an
    // index would stand for a different button.
    const bool aiSettings = places_.wired();
    Question<std::size_t> question(WriterFallbackPrompt::alert(offer, name, aiSettings),
                                   WriterFallbackPrompt::stopButton(offer, aiSettings));
    const std::size_t pressed = co_await prompts_.ask(std::move(question));
    co_return WriterFallbackPrompt::answer(offer, pressed, aiSettings);
}

void PromptCenterPrompts::reportLibraryBusy(const std::string& message) {
    Prompt prompt{
        .title = LibraryBusyGate::alertTitle, .message = message, .buttons = {{"OK", PromptButton::Role::primary}}};
    // A single button leaves nothing to decide, so no answer is awaited.
    prompts_.show(Question<std::size_t>(std::move(prompt), 0).pending());
}

}  // namespace nolt
