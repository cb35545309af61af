// Six-digit codes ("000000" to "999999") drawn uniformly from OpenSSL's secure random generator,
// for codes a person reads off one screen and types on another. Plain functions: any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nolt::SixDigitCode {

// A fresh code from RAND_bytes.
std::string draw();

// The code made from a source of random 32-bit words: words at or above the largest multiple of
// 1,000,000 below 2^32 are drawn again, so every code is equally likely (no modulo bias).
std::string draw(const std::function<std::uint32_t()>& randomWord);

}  // namespace nolt::SixDigitCode
