/*
 * Derives key bytes by giving OpenSSL's HKDF a parameter list built on the stack and letting one
 * derive call do the extract and expand steps. Each call makes and frees its own context, while
 * the fetched algorithm is kept for the life of the process and shared by all calls. A length out
 * of range or an OpenSSL failure aborts, so a caller never receives a partial key.
 */
#include "core/base/HKDF.h"

#include <openssl/core_names.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <cstdlib>
#include <memory>

namespace nolt::HKDF {

namespace {

// Fetched once: a fetch per derivation costs a provider lookup.
EVP_KDF* algorithm() {
    static EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    if (kdf == nullptr) std::abort();
    return kdf;
}

// OpenSSL's parameters take non-const pointers for octet strings it only reads.
void* bytes(std::span<const std::uint8_t> span) {
    // An empty span may have a null data(); this byte's address stands in for it, with the size
    // still passed as 0.
    static std::uint8_t empty = 0;
    return span.empty() ? &empty : const_cast<std::uint8_t*>(span.data());
}

}  // namespace

std::vector<std::uint8_t> sha256(std::span<const std::uint8_t> inputKey, std::span<const std::uint8_t> salt,
                                 std::span<const std::uint8_t> info, std::size_t length) {
    if (length == 0 || length > kMaximumLength) std::abort();
    std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> context(EVP_KDF_CTX_new(algorithm()), EVP_KDF_CTX_free);
    if (!context) std::abort();
    char digest[] = "SHA256";
    // Room for digest, key, salt, info and the end marker; without a salt the end marker lands at
    // index 3. The entries point at `digest` and the caller's bytes rather than copying them, so
    // those must live until the derive call returns.
    OSSL_PARAM parameters[5];
    std::size_t count = 0;
    // A size of 0 makes OpenSSL measure the string itself.
    parameters[count++] = OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0);
    parameters[count++] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, bytes(inputKey), inputKey.size());
    if (!salt.empty()) {
        parameters[count++] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, bytes(salt), salt.size());
    }
    parameters[count++] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, bytes(info), info.size());
    parameters[count] = OSSL_PARAM_construct_end();
    std::vector<std::uint8_t> out(length);
    if (EVP_KDF_derive(context.get(), out.data(), out.size(), parameters) != 1) std::abort();
    return out;
}

}  // namespace nolt::HKDF
