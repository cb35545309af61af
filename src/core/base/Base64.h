// Standard Base64 (RFC 4648 section 4: "+" and "/", padded with "="), the form byte strings
// take in the handoff's JSON records and pairing links. Plain functions: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::Base64 {

std::string encode(std::span<const std::uint8_t> bytes);
std::string encode(std::string_view bytes);

// The bytes of a canonical encoding: a length that is a multiple of four, only alphabet
// characters, "=" only as the last one or two, and zero bits after the last byte. Anything
// else (whitespace, line breaks, missing padding) is none, so one byte string has one text.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace nolt::Base64
