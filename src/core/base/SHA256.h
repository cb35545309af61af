// SHA-256 digests (OpenSSL 3 EVP): one-shot over bytes, or incremental through a hasher that
// is fed piece by piece. A hasher belongs to one thread at a time; the static functions may run
// on any thread. Digests of files are taken through the files layer (FileSystem::sha256OfFile).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace nolt {

class SHA256 {
public:
    static constexpr std::size_t kDigestSize = 32;
    using Digest = std::array<std::uint8_t, kDigestSize>;

    // A hasher with nothing fed yet. Aborts only if OpenSSL cannot allocate its context.
    SHA256();
    ~SHA256();
    // A moved-from hasher may only be destroyed or assigned to.
    SHA256(SHA256&& other) noexcept;
    SHA256& operator=(SHA256&& other) noexcept;
    SHA256(const SHA256&) = delete;
    SHA256& operator=(const SHA256&) = delete;

    // Feeds more bytes; the digest covers every byte fed since construction or the last finish().
    void update(std::string_view bytes);
    void update(std::span<const std::uint8_t> bytes);

    // The digest of everything fed; the hasher then starts over, empty.
    Digest finish();

    // The digest of `bytes` in one call.
    static Digest digest(std::string_view bytes);
    // The 64 lower-case hexadecimal digits of a digest.
    static std::string hex(const Digest& digest);
    // hex(digest(bytes)).
    static std::string hexDigest(std::string_view bytes);

private:
    EVP_MD_CTX* context_;
};

}  // namespace nolt
