// A model installed in the local Ollama service: its tag and its size on disk as the service
// reports it. A plain value, identified by its name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nolt {

struct OllamaModel {
    std::string name;
    std::int64_t size = 0;

    // A tag that names one of the service's cloud models ("cloud" in any letter case).
    static bool isCloudTag(std::string_view tag);
    // Local: on this disk (a size above 0) and not a cloud model. Only local models write or
    // transcribe.
    bool isLocal() const { return size > 0 && !isCloudTag(name); }

    bool operator==(const OllamaModel&) const = default;
};

}  // namespace nolt
