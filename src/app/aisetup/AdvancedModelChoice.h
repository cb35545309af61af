// What the AI & cost tab's advanced pickers (the notes writer and the comparison model) offer
// and show: the providers that can write on this computer, the choice a picked provider makes
// (its default writing model; a model id typed before is not kept), which rows a choice shows,
// and the writer's caption. Pure; any thread.
#pragma once

#include <string>
#include <vector>

#include "core/model/AIProvider.h"
#include "core/model/ModelChoice.h"

namespace nolt::AdvancedModelChoice {

// The writing providers in provider order, without the system language model this platform
// lacks.
std::vector<AIProvider> providers();
ModelChoice choose(AIProvider provider);
// Every provider has a model id to edit but the system language model.
bool showsModelID(AIProvider provider);
// Prices are asked only of the providers that bill by the token through a key.
bool showsPrices(AIProvider provider);
// The caption under the notes writer's rows.
std::string writerCaption(AIProvider provider);

}  // namespace nolt::AdvancedModelChoice
