#include "app/store/CompactNumbers.h"

#include <algorithm>

namespace nolt {

CompactNumbers::CompactNumbers(std::vector<std::uint32_t> values) {
    // Kept for as long as the meeting is searched: no room to spare.
    if (!std::all_of(values.begin(), values.end(), fits)) {
        wide_ = std::move(values);
        wide_.shrink_to_fit();
        return;
    }
    narrow_.reserve(values.size());
    for (std::uint32_t value : values) narrow_.push_back(static_cast<std::uint16_t>(value));
}

}  // namespace nolt
