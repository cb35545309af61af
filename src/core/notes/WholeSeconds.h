// Whole seconds of an audio time, as every clock text of the notes shows them: the fraction
// dropped toward zero and a negative value counted as 0; nothing for a value that is not
// finite or does not fit a signed 64-bit integer. Free function; any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace nolt::WholeSeconds {

inline std::optional<std::int64_t> of(double seconds) {
    if (!std::isfinite(seconds)) {
        return std::nullopt;
    }
    const double whole = std::trunc(std::max(seconds, 0.0));
    // 2^63 is the first double past the range.
    if (whole >= 9223372036854775808.0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(whole);
}

}  // namespace nolt::WholeSeconds
