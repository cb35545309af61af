// The person's answers through the prompt center: the over-budget alert, the note writer's
// fallback question (WriterFallbackPrompt, naming built-in writers as the local writers do and
// offering the AI settings when the link to them is wired) and the library-busy alert. The app
// model's own PersonPrompts.
//
// Threads: main thread; everything given must outlive it.
#pragma once

#include "app/base/Link.h"
#include "app/base/PromptCenter.h"
#include "app/pipeline/AppPlaceOpener.h"
#include "app/pipeline/LocalWriterFacts.h"
#include "app/pipeline/PersonPrompts.h"

namespace nolt {

class PromptCenterPrompts final : public PersonPrompts {
public:
    PromptCenterPrompts(PromptCenter& prompts, const LocalWriterFacts& writers, const Link<AppPlaceOpener>& places);

    Task<bool> approveOverBudget(std::string provider, double spent, double budget) override;
    Task<WriterFallbackAnswer> chooseWriterFallback(WriterFallbackDecision decision) override;
    void reportLibraryBusy(const std::string& message) override;

private:
    PromptCenter& prompts_;
    const LocalWriterFacts& writers_;
    const Link<AppPlaceOpener>& places_;
};

}  // namespace nolt
