// A regular expression written into the code. Such a pattern always compiles; failing to is a
// programming error, so the process stops rather than run with a rule missing.
#pragma once

#include "core/text/Regex.h"

#include <cstdlib>
#include <string_view>

namespace nolt {

inline Regex constantRegex(std::string_view pattern) {
    auto compiled = Regex::compile(pattern);
    if (!compiled) {
        std::abort();
    }
    return *std::move(compiled);
}

}  // namespace nolt
