// Percent-encoding of texts that go into URLs and forms (RFC 3986), and decoding of the
// queries that come back. Encoding keeps the 66 unreserved
// characters of RFC 3986 ("A-Z a-z 0-9 - . _ ~") and the caller's extra characters, and writes
// every other UTF-8 byte as "%" and two upper-case hexadecimal digits (a space as "%20").
// Free functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nolt::PercentEncoding {

std::string encoded(std::string_view text, std::string_view alsoAllowed = {});

// "%XX" sequences turned back into bytes ("+" stays "+"); nothing when a "%" does not start
// two hexadecimal digits or the result is not valid UTF-8.
std::optional<std::string> decoded(std::string_view text);

}  // namespace nolt::PercentEncoding
