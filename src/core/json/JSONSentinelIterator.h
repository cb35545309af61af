// The stepping and end test shared by the iterators over a parsed list or object: a tape
// position and the position of the container's closing bracket, compared against
// std::default_sentinel. `Derived` provides advance(), which moves the position to the next
// member or element. Valid while the document lives.
#pragma once

#include "core/json/JSONTape.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace nolt {

template <class Derived>
class JSONSentinelIterator {
public:
    using difference_type = std::ptrdiff_t;

    Derived& operator++() noexcept {
        static_cast<Derived*>(this)->advance();
        return *static_cast<Derived*>(this);
    }
    void operator++(int) noexcept { ++*this; }
    bool operator==(std::default_sentinel_t) const noexcept { return position_ == end_; }

protected:
    JSONSentinelIterator() noexcept = default;
    JSONSentinelIterator(const JSONTape* tape, std::uint64_t position, std::uint64_t end) noexcept
        : tape_(tape), position_(position), end_(end) {}

    const JSONTape* tape_ = nullptr;
    std::uint64_t position_ = 0;
    std::uint64_t end_ = 0;
};

// The members or elements from `position` to the end, counted one by one (for containers whose
// count the tape does not hold).
template <class Iterator>
std::size_t countToEnd(Iterator position) noexcept {
    std::size_t counted = 0;
    for (; position != std::default_sentinel; ++position) {
        ++counted;
    }
    return counted;
}

}  // namespace nolt
