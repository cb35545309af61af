/*
 * Wraps an OpenSSL digest context that is ready for input from construction on: update() feeds it,
 * and finish() takes the digest and initialises it again. The one-shot functions bypass the
 * context and share only the fetched algorithm with it. An OpenSSL failure aborts instead of
 * returning a wrong digest.
 */
#include "core/base/SHA256.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <utility>

#include "core/base/Hex.h"

namespace nolt {

namespace {

// Fetched once: an implicit fetch on every initialisation costs a provider lookup.
const EVP_MD* algorithm() {
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    if (md == nullptr) std::abort();
    return md;
}

void start(EVP_MD_CTX* context) {
    if (EVP_DigestInit_ex2(context, algorithm(), nullptr) != 1) std::abort();
}

}  // namespace

SHA256::SHA256() : context_(EVP_MD_CTX_new()) {
    if (context_ == nullptr) std::abort();
    start(context_);
}

SHA256::~SHA256() { EVP_MD_CTX_free(context_); }

// Leaves the source with a null context, which EVP_MD_CTX_free accepts in its destructor.
SHA256::SHA256(SHA256&& other) noexcept : context_(std::exchange(other.context_, nullptr)) {}

// Swapping needs no free here: the old context goes to `other`, whose destructor releases it.
// Assigning a hasher to itself changes nothing.
SHA256& SHA256::operator=(SHA256&& other) noexcept {
    std::swap(context_, other.context_);
    return *this;
}

void SHA256::update(std::string_view bytes) {
    if (EVP_DigestUpdate(context_, bytes.data(), bytes.size()) != 1) std::abort();
}

void SHA256::update(std::span<const std::uint8_t> bytes) {
    if (EVP_DigestUpdate(context_, bytes.data(), bytes.size()) != 1) std::abort();
}

SHA256::Digest SHA256::finish() {
    Digest result{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_, result.data(), &length) != 1 || length != kDigestSize) {
        std::abort();
    }
    // A finalised context takes no more updates until it is initialised again. Doing so here lets
    // one hasher digest many messages with a single allocation.
    start(context_);
    return result;
}

SHA256::Digest SHA256::digest(std::string_view bytes) {
    Digest result{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), result.data(), &length, algorithm(), nullptr) != 1 ||
        length != kDigestSize) {
        std::abort();
    }
    return result;
}

std::string SHA256::hex(const Digest& digest) { return Hex::lowerCase(digest); }

std::string SHA256::hexDigest(std::string_view bytes) { return hex(digest(bytes)); }

}  // namespace nolt
