// The body of a "load" request: which GGUF file to load and with what context, and the
// figures of the memory guard. A plain value: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nolt {

struct LLMLoadRequest {
    std::string modelPath;
    int64_t contextTokens = 0;
    // Layers to place on the GPU; negative asks for every layer.
    int64_t gpuLayers = 0;
    bool captureActive = false;
    std::optional<int64_t> expectedResidentBytes;

    friend bool operator==(const LLMLoadRequest&, const LLMLoadRequest&) = default;
};

}  // namespace nolt
