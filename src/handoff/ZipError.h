// A failure reported by the ZIP library (libzip): its error code and its own description.
// A plain value.
#pragma once

#include <string>

namespace nolt {

struct ZipError {
    int code = 0;
    std::string description;

    bool operator==(const ZipError&) const = default;
};

}  // namespace nolt
