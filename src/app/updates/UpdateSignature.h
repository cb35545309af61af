// Checks an Ed25519 signature, so that nothing the updater downloads is used before it is shown
// to come from the holder of the configured key. Keys and signatures are written in hexadecimal
// (64 and 128 digits). Pure; any thread.
#pragma once

#include <string_view>

namespace nolt::UpdateSignature {

// True only when `signatureHex` is a valid signature of `message` under `publicKeyHex`; a key or
// signature that is not well formed is false.
bool verify(std::string_view publicKeyHex, std::string_view message, std::string_view signatureHex);

}  // namespace nolt::UpdateSignature
