/*
 * Makes the random secrets of a sign-in and the challenge derived from them. generate only draws
 * the verifier and leaves hashing to forVerifier, so both routes give the same challenge for the
 * same text.
 */
#include "core/calendar/PKCE.h"

#include "core/base/Base64.h"
#include "core/base/SHA256.h"
#include "core/base/SecureRandom.h"

#include <array>
#include <string_view>

namespace nolt {

namespace {

constexpr std::string_view kUnreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
constexpr std::size_t kVerifierLength = 64;
// The largest multiple of 66 below 256: bytes from it up are drawn again, so that every
// character is equally likely.
constexpr unsigned kUnbiasedLimit = 256 - 256 % kUnreserved.size();

}  // namespace

PKCE PKCE::generate() {
    std::string verifier;
    verifier.reserve(kVerifierLength);
    // About 198 of 256 byte values are usable, so 96 bytes give some 74 characters on average and
    // one fill is usually enough; the loop draws again when it is not.
    std::array<std::uint8_t, 96> pool{};
    while (verifier.size() < kVerifierLength) {
        SecureRandom::fill(pool);
        for (const std::uint8_t byte : pool) {
            // 256 % 66 is 58, so the limit is 198 and each character stands for exactly three byte
            // values, such as 0, 66 and 132 for "A".
            if (byte < kUnbiasedLimit && verifier.size() < kVerifierLength) {
                verifier.push_back(kUnreserved[byte % kUnreserved.size()]);
            }
        }
    }
    return forVerifier(std::move(verifier));
}

PKCE PKCE::forVerifier(std::string verifier) {
    const SHA256::Digest digest = SHA256::digest(verifier);
    PKCE pair;
    // Must come before `verifier` is moved from if the digest is ever computed inline here.
    pair.challenge = base64URL(digest);
    pair.verifier = std::move(verifier);
    return pair;
}

std::string PKCE::base64URL(std::span<const std::uint8_t> bytes) {
    std::string text = Base64::encode(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    return text;
}

std::string PKCE::randomState() {
    // A multiple of three bytes encodes without padding.
    std::array<std::uint8_t, 24> bytes{};
    SecureRandom::fill(bytes);
    return base64URL(bytes);
}

}  // namespace nolt
