/*
 * Decodes the key and the signature from hexadecimal and has OpenSSL check the signature over the
 * message's exact bytes. Every failure on the way, from a bad digit to a failed allocation in
 * OpenSSL, ends in the same answer, false.
 */
#include "app/updates/UpdateSignature.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nolt::UpdateSignature {

namespace {

// Decodes exactly `size` bytes, or gives none. Line ends and spaces after the digits are dropped
// first, so a signature read from a text file with a final newline still decodes; whitespace
// between digits is refused.
std::optional<std::vector<unsigned char>> decodedHex(std::string_view text, std::size_t size) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.size() != size * 2) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<unsigned char> bytes(size);
    for (std::size_t index = 0; index < size; ++index) {
        const int high = digit(text[index * 2]);
        const int low = digit(text[index * 2 + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "a3" becomes 10 * 16 + 3 = 163.
        bytes[index] = static_cast<unsigned char>(high * 16 + low);
    }
    return bytes;
}

}  // namespace

bool verify(std::string_view publicKeyHex, std::string_view message, std::string_view signatureHex) {
    const std::optional<std::vector<unsigned char>> key = decodedHex(publicKeyHex, 32);
    const std::optional<std::vector<unsigned char>> signature = decodedHex(signatureHex, 64);
    if (!key || !signature) return false;
    // The deleter frees the key on every return below.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publicKey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key->data(), key->size()), &EVP_PKEY_free);
    if (!publicKey) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing; OpenSSL requires the null here.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1) return false;
    // Ed25519 takes the whole message in one call, without updates in pieces. The result is
    // compared with 1 because errors can be negative, which a bare truth test would take for
    // success.
    return EVP_DigestVerify(context.get(), signature->data(), signature->size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

}  // namespace nolt::UpdateSignature
