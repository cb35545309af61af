// Why a protocol message could not be read or written: the key path of the member at fault
// (empty for the whole message) and a description. A plain value: any thread.
#pragma once

#include <string>

namespace nolt {

struct LLMCodingError {
    std::string path;
    std::string description;

    // The description: JSON failures name the member themselves.
    std::string message() const;

    friend bool operator==(const LLMCodingError&, const LLMCodingError&) = default;
};

}  // namespace nolt
