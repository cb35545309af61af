// The payload of a "health" event: the loaded model, the process's memory footprint, the
// memory available and whether a generation runs. A plain value: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nolt {

struct LLMHealth {
    std::optional<std::string> loadedModelPath;
    int64_t footprintBytes = 0;
    int64_t availableMemoryBytes = 0;
    bool generating = false;

    friend bool operator==(const LLMHealth&, const LLMHealth&) = default;
};

}  // namespace nolt
