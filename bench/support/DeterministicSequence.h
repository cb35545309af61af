// Deterministic pseudo-random numbers (a 64-bit LCG) for benchmark inputs, so that every run
// measures the same bytes. One thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nolt::bench {

class DeterministicSequence {
public:
    std::uint64_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return state_ >> 33;
    }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

}  // namespace nolt::bench
