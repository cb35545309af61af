// UTF-16 bytes from outside (a text file, a document part) turned into the UTF-8 that every
// record holds. Free functions without state; any thread may call them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nolt::Utf16 {

// The UTF-8 form of `bytes` read as UTF-16: a byte-order mark chooses the byte order and is
// dropped; without one the bytes are big-endian, as the encoding's definition says. None for an
// odd number of bytes or an unpaired surrogate.
std::optional<std::string> decoded(std::string_view bytes);

}  // namespace nolt::Utf16
