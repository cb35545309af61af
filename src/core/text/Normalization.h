// Unicode normalisation and canonical equivalence. Texts that differ only in how characters
// are composed ("é" as one scalar or as "e" plus U+0301) are the same text wherever the system
// compares texts; compare them with `canonicallyEqual` rather than byte equality.
//
// Ill-formed UTF-8 passes through unchanged. Free functions over ICU's shared,
// immutable normalisers; any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::Normalization {

std::string nfc(std::string_view text);
std::string nfd(std::string_view text);

bool isNFC(std::string_view text);

// True when `a` and `b` are canonically equivalent (equal after NFC).
bool canonicallyEqual(std::string_view a, std::string_view b);

}  // namespace nolt::Normalization
