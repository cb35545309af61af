// The stepping and end test shared by the iterators over a parsed list or object: a position and
// the container's end, compared against std::default_sentinel. `Derived` provides advance(),
// which moves the position and loads what the new position holds. Valid while the document lives.
#pragma once

#include "core/json/JSONHandle.h"

#include <cstddef>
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
    JSONSentinelIterator(JSONHandle position, JSONHandle end) noexcept : position_(position), end_(end) {}

    JSONHandle position_;
    JSONHandle end_;
};

}  // namespace nolt
