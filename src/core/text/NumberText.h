// Number texts that never depend on the process locale: a GUI toolkit may set LC_NUMERIC to a
// locale with a decimal comma, and these still write and read a full stop. Free functions;
// any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nolt::NumberText {

// What C's "%.<digits>f" writes in the C locale, rounding included: fixed(12.96, 1) is "13.0",
// fixed(0.25, 1) is "0.2" (ties go to even on the exact binary value), fixed(-0.0, 0) is "-0".
// Non-finite values give "inf", "-inf" and "nan".
std::string fixed(double value, int fractionDigits);

// The shortest decimal text that reads back as the same double, in plain notation (never an
// exponent) and with at least one digit after the point: 700000000 gives "700000000.0",
// 0.1 gives "0.1", 1e-7 gives "0.0000001". Non-finite values give "inf", "-inf" and "nan".
std::string shortestWithFraction(double value);

// Reads `text` the way C's strtod does in the C locale (optional sign, decimal digits with
// optional fraction and exponent, hexadecimal forms, "inf", "infinity" and "nan"), requiring
// the whole text to be the number: nothing before or after it, not even white space. A value
// too large for a double, or a non-zero value that underflows to zero, does not parse.
std::optional<double> parseCDouble(std::string_view text);

}  // namespace nolt::NumberText
