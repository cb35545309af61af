/*
 * Puts the pattern, the reason and the position of a failed compilation into one sentence.
 */
#include "core/text/RegexError.h"

#include <fmt/format.h>

namespace nolt {

std::string RegexError::message() const {
    return fmt::format("The regular expression \u201c{}\u201d is not valid: {} (at position {}).", pattern, reason,
                       position);
}

}  // namespace nolt
