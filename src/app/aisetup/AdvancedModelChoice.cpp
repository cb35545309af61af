/*
 * Answers the advanced pickers' questions from the provider alone, with no state kept between
 * calls. `providers` filters the full provider list, `choose` turns a pick into a new choice with
 * the default model, and the rest decide what is shown beside it.
 */
#include "app/aisetup/AdvancedModelChoice.h"

namespace nolt::AdvancedModelChoice {

std::vector<AIProvider> providers() {
    std::vector<AIProvider> list;
    for (AIProvider provider : AIProvider::all()) {
        if (provider.supportsWriting() && provider != AIProvider::systemLanguageModel) list.push_back(provider);
    }
    return list;
}

ModelChoice choose(AIProvider provider) { return ModelChoice(provider, std::string(provider.defaultWritingModel())); }

bool showsModelID(AIProvider provider) { return provider != AIProvider::systemLanguageModel; }

bool showsPrices(AIProvider provider) { return provider.requiresAPIKey(); }

std::string writerCaption(AIProvider provider) {
    if (provider == AIProvider::ollama) {
        return "Runs through your local Ollama service. Download the selected model in Local AI setup. Long meetings "
               "are condensed in sections.";
    }
    if (provider == AIProvider::embeddedLlama) {
        return "Runs inside Nolt with no other app. Model IDs come from Set up private AI (for example "
               "gemma4-e2b-it-qat); the model loads for each note and unloads afterwards.";
    }
    if (provider.requiresAPIKey())
        return "Enter current rates from your provider. Prices and model availability change.";
    // Reached by whatever is neither of the two local writers nor a key provider, so a newly added
    // provider gets this plan wording until it has its own branch.
    return "Uses your plan allowance. Check your account for limits or extra-usage billing.";
}

}  // namespace nolt::AdvancedModelChoice
