// One downloadable model file of the built-in note writer: where it is, its SHA-256 digest
// (64 hexadecimal digits, compared in lower case), its exact size and its name in the models
// folder. A plain value.
#pragma once

#include <cstdint>
#include <string>

namespace nolt {

struct GGUFFile {
    std::string url;
    std::string sha256;
    std::int64_t sizeBytes = 0;
    std::string fileName;

    bool operator==(const GGUFFile&) const = default;
};

}  // namespace nolt
