/*
 * Writes an invitation as a link and reads one back on the recorder. of() gathers the ids, code
 * and public key, text() percent-encodes them as query items, and read() returns a link only if
 * all four items are present and the ids and key parse. agree() then holds the computer's hello
 * against the link before the pair key is derived.
 */
#include "handoff/PairingLink.h"

#include "core/base/Base64.h"

#include <algorithm>
#include <array>

namespace nolt {

namespace {

constexpr std::string_view kScheme = "nolt-recorder";
// Accepted when reading; text() writes only the longer scheme.
constexpr std::string_view kShortScheme = "nolt-rec";
constexpr std::string_view kHost = "pair";
// The order is shared: text() fills its values by these positions and read() looks them up by the
// same indexes, so a change here must be made in both.
constexpr std::array<std::string_view, 4> kItems = {"mac", "pair", "code", "key"};

bool unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string percentEncoded(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (unreserved(c)) {
            out.push_back(c);
        } else {
            // Where char is signed, a byte such as 0xE9 is negative and would index outside the
            // digits; as unsigned it gives "%E9". Base64's "+" becomes "%2B".
            const auto byte = static_cast<unsigned char>(c);
            out.append({'%', kDigits[byte >> 4], kDigits[byte & 15]});
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A "+" stays a "+": these links are not form submissions.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            out.push_back(text[at]);
            continue;
        }
        // Both digits must exist: "%41" decodes to "A", while "%4" at the end fails the whole
        // text.
        if (at + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[at + 1]);
        const int low = hexValue(text[at + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high << 4 | low));
        // Skips the two digits; the loop's own step passes the "%".
        at += 2;
    }
    return out;
}

}  // namespace

// The link holds the code and pair id, the two inputs of the bootstrap key, so its text must be
// kept as secret as the code.
PairingLink PairingLink::of(const LocalPairing& invitation) {
    const PairingHello hello = invitation.hello();
    PairingLink link{invitation.deviceID(), invitation.pairID(), invitation.code(), {}};
    std::copy_n(hello.publicKey.begin(), link.key.size(), link.key.begin());
    return link;
}

std::string PairingLink::text() const {
    const std::array<std::string, 4> values = {computerID.text(), pairID.text(), code, Base64::encode(key)};
    std::string out = std::string(kScheme) + "://" + std::string(kHost) + "?";
    for (std::size_t at = 0; at < kItems.size(); ++at) {
        if (at > 0) out.push_back('&');
        out.append(kItems[at]).push_back('=');
        out.append(percentEncoded(values[at]));
    }
    return out;
}

std::optional<PairingLink> PairingLink::read(std::string_view link) {
    const std::size_t schemeEnd = link.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    const std::string_view scheme = link.substr(0, schemeEnd);
    if (scheme != kScheme && scheme != kShortScheme) return std::nullopt;
    const std::string_view rest = link.substr(schemeEnd + 3);
    const std::size_t queryStart = rest.find('?');
    // The host must match exactly and in this case; "pair/" before the "?" is refused too.
    if (queryStart == std::string_view::npos || rest.substr(0, queryStart) != kHost) return std::nullopt;
    std::array<std::optional<std::string>, 4> values;
    std::string_view query = rest.substr(queryStart + 1);
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view item = query.substr(0, end);
        query = end < query.size() ? query.substr(end + 1) : std::string_view();
        // Splitting at the first "=" leaves unescaped Base64 padding inside the value. Items
        // without "=" are skipped, as are unknown names below, so extra items do no harm.
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) continue;
        const auto* known = std::find(kItems.begin(), kItems.end(), item.substr(0, equals));
        if (known == kItems.end()) continue;
        std::optional<std::string>& slot = values[static_cast<std::size_t>(known - kItems.begin())];
        // A repeated item refuses the link even if both values agree, so no rule about which one
        // wins is needed.
        if (slot) return std::nullopt;
        slot = percentDecoded(item.substr(equals + 1));
        if (!slot) return std::nullopt;
    }
    if (std::any_of(values.begin(), values.end(), [](const auto& value) { return !value.has_value(); })) {
        return std::nullopt;
    }
    const std::optional<UUID> computerID = UUID::parse(*values[0]);
    const std::optional<UUID> pairID = UUID::parse(*values[1]);
    const std::optional<std::vector<std::uint8_t>> key = Base64::decode(*values[3]);
    // The size check must come before the copy below, which reads 32 bytes unchecked.
    if (!computerID || !pairID || !key || key->size() != X25519::kKeySize) return std::nullopt;
    PairingLink parsed{*computerID, *pairID, std::move(*values[2]), {}};
    std::copy_n(key->begin(), parsed.key.size(), parsed.key.begin());
    return parsed;
}

std::expected<LocalPairing::Key, HandoffError> PairingLink::agree(const LocalPairing& recorder,
                                                                  const PairingHello& computer, Timestamp now) const {
    // The link's id and key reached the recorder apart from this connection, so a computer
    // answering with others is refused before any key is derived. The four-iterator equal is also
    // false for a key of another length. The pair id and expiry are left to agreement().
    if (computer.deviceID != computerID ||
        !std::equal(computer.publicKey.begin(), computer.publicKey.end(), key.begin(), key.end())) {
        return handoffFailure(LocalHandoffError::invalidMessage);
    }
    return recorder.agreement(computer, now);
}

}  // namespace nolt
