// The progress step reported while a neural transcription model is prepared. A plain value.
#pragma once

#include <functional>
#include <variant>

namespace nolt {

struct ParakeetPreparationStep {
    // The model's download is `fraction` (0 to 1) along.
    struct Downloading {
        double fraction = 0;
        bool operator==(const Downloading&) const = default;
    };
    // The model file is being loaded and made ready for this machine.
    struct PreparingForThisMac {
        bool operator==(const PreparingForThisMac&) const = default;
    };

    std::variant<Downloading, PreparingForThisMac> step;

    bool operator==(const ParakeetPreparationStep&) const = default;
};

// Called with each step; from any thread.
using ParakeetPreparationProgress = std::function<void(ParakeetPreparationStep)>;

}  // namespace nolt
