/*
 * Words a failed open or read as one sentence, dropping the colon without a detail and adding a
 * full stop only where it lacks one.
 */
#include "core/capture/AudioFileError.h"

#include <fmt/format.h>

namespace nolt {

std::string AudioFileError::message() const {
    const char* verb = step == Step::open ? "open" : "read";
    if (detail.empty()) return fmt::format("Nolt could not {} a recording.", verb);
    if (detail.ends_with('.')) return fmt::format("Nolt could not {} a recording: {}", verb, detail);
    return fmt::format("Nolt could not {} a recording: {}.", verb, detail);
}

}  // namespace nolt
