// The proof key of an OAuth sign-in (RFC 7636, method S256) and its random state value, both
// drawn from the kernel's secure random source. A verifier is 64 characters of the 66
// unreserved URL characters, each drawn without bias; its challenge is the base64url form of
// its SHA-256 digest (43 characters). A state is 24 random bytes in base64url (32 characters).
// A plain value: any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace nolt {

struct PKCE {
    std::string verifier;
    std::string challenge;
    std::string method = "S256";

    // A fresh verifier with its challenge.
    static PKCE generate();
    // The pair of a given verifier, hashed as it is (not validated).
    static PKCE forVerifier(std::string verifier);
    // Standard base64 with "-" for "+", "_" for "/" and no "=".
    static std::string base64URL(std::span<const std::uint8_t> bytes);
    // A fresh OAuth state value.
    static std::string randomState();

    bool operator==(const PKCE&) const = default;
};

}  // namespace nolt
