// Why a regular expression could not be compiled: the pattern, ICU's reason and where in the
// pattern it stopped. A plain value for any thread.
#pragma once

#include <cstddef>
#include <string>

namespace nolt {

struct RegexError {
    std::string pattern;
    // ICU's reason in words, for example "missing close paren".
    std::string reason;
    // Where compilation stopped, in Unicode scalars from the start of the pattern (of its line,
    // for a pattern of several lines).
    std::size_t position = 0;

    // "The regular expression “a(b” is not valid: missing close paren (at position 3)."
    std::string message() const;

    bool operator==(const RegexError&) const = default;
};

}  // namespace nolt
