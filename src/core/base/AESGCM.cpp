/*
 * Encrypts and decrypts byte spans with AES-256-GCM through OpenSSL's EVP calls. Sealing and
 * opening share one path: start makes a context holding key, nonce and direction, then feed passes
 * the associated data and after it the text, and last the tag is read or checked. Failures in
 * setup or sealing abort the process, while open and finish report a failed check to the caller.
 */
#include "core/base/AESGCM.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace nolt::AESGCM {

namespace {

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Fetched once: a fetch per message costs a provider lookup.
const EVP_CIPHER* algorithm() {
    // A function-local static is initialized once even when several threads arrive together; the
    // cipher is never freed, so every context may use it until the process ends.
    static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    if (cipher == nullptr) std::abort();
    return cipher;
}

Context start(const Key& key, const Nonce& nonce, bool encrypt) {
    Context context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // GCM's default nonce length is 12 bytes, so no length control is needed.
    if (!context ||
        EVP_CipherInit_ex2(context.get(), algorithm(), key.data(), nonce.data(), encrypt ? 1 : 0, nullptr) != 1) {
        std::abort();
    }
    return context;
}

// EVP takes int lengths; longer inputs go in int-sized pieces. Returns false when EVP refuses.
bool feed(EVP_CIPHER_CTX* context, std::uint8_t* out, std::span<const std::uint8_t> in) {
    // A piece is 1,073,741,823 bytes, so the cast to int cannot overflow: 3 GiB goes in as three
    // full pieces and one of 3 bytes. Empty input makes no call and succeeds.
    constexpr std::size_t kPiece = std::size_t{INT_MAX} / 2;
    for (std::size_t at = 0; at < in.size(); at += kPiece) {
        const std::size_t count = std::min(kPiece, in.size() - at);
        int written = 0;
        // A null output tells EVP that the input is associated data. GCM writes as many bytes as
        // it reads, so `at` serves both buffers and `written` needs no look.
        if (EVP_CipherUpdate(context, out == nullptr ? nullptr : out + at, &written, in.data() + at,
                             static_cast<int>(count)) != 1) {
            return false;
        }
    }
    return true;
}

}  // namespace

Tag sealInto(const Key& key, const Nonce& nonce, std::span<const std::uint8_t> plaintext,
             std::span<const std::uint8_t> associatedData, std::span<std::uint8_t> ciphertext) {
    if (ciphertext.size() != plaintext.size()) std::abort();
    Context context = start(key, nonce, true);
    Tag tag{};
    int finalLength = 0;
    // GCM takes the associated data before the text, and the tag exists only after the final call,
    // which writes no bytes in this mode.
    if (!feed(context.get(), nullptr, associatedData) || !feed(context.get(), ciphertext.data(), plaintext) ||
        EVP_CipherFinal_ex(context.get(), nullptr, &finalLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1) {
        std::abort();
    }
    return tag;
}

Sealed seal(const Key& key, const Nonce& nonce, std::span<const std::uint8_t> plaintext,
            std::span<const std::uint8_t> associatedData) {
    Sealed sealed{std::vector<std::uint8_t>(plaintext.size()), Tag{}};
    sealed.tag = sealInto(key, nonce, plaintext, associatedData, sealed.ciphertext);
    return sealed;
}

// Takes the context out of its unique_ptr; from here the destructor frees it.
Decryption::Decryption(const Key& key, const Nonce& nonce, std::span<const std::uint8_t> associatedData)
    : context_(start(key, nonce, false).release()) {
    if (!feed(context_, nullptr, associatedData)) std::abort();
}

Decryption::~Decryption() { EVP_CIPHER_CTX_free(context_); }

void Decryption::update(std::span<const std::uint8_t> ciphertext, std::span<std::uint8_t> plaintext) {
    if (ciphertext.size() != plaintext.size() || !feed(context_, plaintext.data(), ciphertext)) std::abort();
}

bool Decryption::finish(const Tag& tag) {
    // The control call takes a non-const pointer, hence the copy. The tag must be set before the
    // final call, which does the comparison.
    Tag expected = tag;
    int finalLength = 0;
    return EVP_CIPHER_CTX_ctrl(context_, EVP_CTRL_GCM_SET_TAG, kTagSize, expected.data()) == 1 &&
           EVP_CipherFinal_ex(context_, nullptr, &finalLength) == 1;
}

std::optional<std::vector<std::uint8_t>> open(const Key& key, const Nonce& nonce,
                                              std::span<const std::uint8_t> ciphertext, const Tag& tag,
                                              std::span<const std::uint8_t> associatedData) {
    Context context = start(key, nonce, false);
    std::vector<std::uint8_t> plaintext(ciphertext.size());
    Tag expected = tag;
    int finalLength = 0;
    if (!feed(context.get(), nullptr, associatedData) || !feed(context.get(), plaintext.data(), ciphertext) ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, expected.data()) != 1 ||
        EVP_CipherFinal_ex(context.get(), nullptr, &finalLength) != 1) {
        // The buffer already holds decrypted but unauthenticated bytes here, so they are wiped
        // before the memory is released.
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        return std::nullopt;
    }
    return plaintext;
}

}  // namespace nolt::AESGCM
