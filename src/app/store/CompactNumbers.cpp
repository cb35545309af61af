#include "app/store/CompactNumbers.h"

#include <algorithm>
#include <limits>

namespace nolt {

CompactNumbers::CompactNumbers(std::span<const std::uint32_t> values)
    : wide_(std::any_of(values.begin(), values.end(),
                        [](std::uint32_t value) { return value > std::numeric_limits<std::uint16_t>::max(); })) {
    // Kept for as long as the meeting is searched: sized once, no room to spare.
    if (!wide_) {
        units_.reserve(values.size());
        for (std::uint32_t value : values) units_.push_back(static_cast<std::uint16_t>(value));
        return;
    }
    units_.resize(2 * values.size());
    std::memcpy(units_.data(), values.data(), values.size_bytes());
}

}  // namespace nolt
