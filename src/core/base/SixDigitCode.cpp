#include "core/base/SixDigitCode.h"

#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>

namespace nolt::SixDigitCode {

namespace {

constexpr std::uint32_t kCodes = 1'000'000;
constexpr std::uint64_t kAccepted = ((std::uint64_t{1} << 32) / kCodes) * kCodes;

std::uint32_t secureWord() {
    std::uint32_t word = 0;
    // A code made from anything weaker could be guessed; there is no safe fallback.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&word), sizeof word) != 1) std::abort();
    return word;
}

}  // namespace

std::string draw() { return draw(secureWord); }

std::string draw(const std::function<std::uint32_t()>& randomWord) {
    std::uint32_t word = randomWord();
    while (word >= kAccepted) {
        word = randomWord();
    }
    char text[8];
    std::snprintf(text, sizeof text, "%06u", static_cast<unsigned>(word % kCodes));
    return text;
}

}  // namespace nolt::SixDigitCode
