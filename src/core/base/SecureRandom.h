// Random bytes from the kernel's cryptographic generator (getrandom), for identifiers and
// unguessable temporary names. Any thread.
#pragma once

#include <cstdint>
#include <span>

namespace nolt::SecureRandom {

// Fills `bytes` completely. Waits only while the kernel's pool is not yet initialised at boot;
// aborts the process if the kernel refuses outright, which a supported kernel never does.
void fill(std::span<std::uint8_t> bytes);

}  // namespace nolt::SecureRandom
