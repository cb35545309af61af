// Byte strings written as hexadecimal in the crypto tests' vectors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::test {

// Takes digits in either case: 0x20 folds 'F' to 'f', which gives 15. Nothing is validated, and an
// odd last digit is dropped, so "abc" gives the single byte 0xab.
inline std::vector<std::uint8_t> hexBytes(std::string_view hex) {
    auto digit = [](char c) { return static_cast<std::uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10); };
    std::vector<std::uint8_t> out;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
        out.push_back(static_cast<std::uint8_t>(digit(hex[at]) << 4 | digit(hex[at + 1])));
    }
    return out;
}

inline std::vector<std::uint8_t> textBytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace nolt::test
