// The progress step reported while a neural transcription model is prepared. A plain value.
#pragma once

#include <functional>
#include <variant>

namespace nolt {

struct WhisperPreparationStep {
    // The model's download is `fraction` (0 to 1) along.
    struct Downloading {
        double fraction = 0;
        bool operator==(const Downloading&) const = default;
    };
    // The model file is being loaded and made ready for this machine.
    struct PreparingForThisComputer {
        bool operator==(const PreparingForThisComputer&) const = default;
    };

    std::variant<Downloading, PreparingForThisComputer> step;

    bool operator==(const WhisperPreparationStep&) const = default;
};

// Called with each step; from any thread.
using WhisperPreparationProgress = std::function<void(WhisperPreparationStep)>;

}  // namespace nolt
