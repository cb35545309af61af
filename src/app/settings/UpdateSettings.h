// Where updates come from: the signed feed's address and the Ed25519 public key that signs it,
// read from this computer's switches (the keys below). Packagers and administrators set them;
// without both the updater stays off. Also the host name that problem messages name. Plain
// value.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

class Defaults;

struct UpdateSettings {
    static constexpr std::string_view feedKey = "updateFeedURL";
    static constexpr std::string_view publicKeyKey = "updatePublicEdKey";

    std::string feedURL;
    // 64 hexadecimal digits.
    std::string publicKey;

    static UpdateSettings read(const Defaults& defaults);
    // The host of `url` ("https://host:port/path" gives "host"); empty when it has none.
    static std::string hostOf(std::string_view url);
    // The address of the feed's detached signature: the feed's path followed by ".sig".
    static std::string signatureURL(std::string_view feedURL);

    bool operator==(const UpdateSettings&) const = default;
};

}  // namespace nolt
