// The provider of a model choice as a person reads it: a provider this version knows by its
// display name (what runs on this computer), one from a newer version by its kept text. The
// stored text (ModelChoice::providerName) stays what files and peers read. Pure: any thread.
#pragma once

#include "core/model/ModelChoice.h"

#include <string_view>

namespace nolt {

inline std::string_view shownProviderName(const ModelChoice& choice) {
    return choice.unknownProvider() ? std::string_view(*choice.unknownProvider()) : choice.provider().displayName();
}

}  // namespace nolt
