// A regular expression written into the code. Such a pattern always compiles; failing to is a
// programming error, so the process stops rather than run with a rule missing. Keep the result
// in a function-local static, so it compiles once.
#pragma once

#include "core/text/Regex.h"

#include <cstdlib>
#include <string_view>
#include <utility>

namespace nolt {

inline Regex constantRegex(std::string_view pattern, Regex::Options options = {}) {
    auto compiled = Regex::compile(pattern, options);
    if (!compiled) {
        std::abort();
    }
    return *std::move(compiled);
}

}  // namespace nolt
