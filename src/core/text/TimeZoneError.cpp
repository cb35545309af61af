/*
 * Puts the identifier that was not recognised into one sentence.
 */
#include "core/text/TimeZoneError.h"

#include <fmt/format.h>

namespace nolt {

std::string TimeZoneError::message() const {
    return fmt::format("The time zone \u201c{}\u201d is not known.", identifier);
}

}  // namespace nolt
