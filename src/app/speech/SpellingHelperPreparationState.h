// Where the preparation of the vocabulary spelling helper stands, as its settings row shows it:
// nothing asked since launch, preparing (with the latest progress step once one came), ready,
// or its failure with the error's sentence. A plain value.
#pragma once

#include <optional>
#include <string>

#include "app/speech/WhisperPreparationStep.h"

namespace nolt {

struct SpellingHelperPreparationState {
    enum class Kind { idle, preparing, ready, failed };

    Kind kind = Kind::idle;
    // For preparing.
    std::optional<WhisperPreparationStep> step;
    // For failed.
    std::string message;

    static SpellingHelperPreparationState preparing(std::optional<WhisperPreparationStep> step = std::nullopt) {
        return {Kind::preparing, step, {}};
    }
    static SpellingHelperPreparationState ready() { return {Kind::ready, std::nullopt, {}}; }
    static SpellingHelperPreparationState failed(std::string message) {
        return {Kind::failed, std::nullopt, std::move(message)};
    }

    bool operator==(const SpellingHelperPreparationState&) const = default;
};

}  // namespace nolt
