/*
 * Reads the update feed's settings and takes feed addresses apart by plain text search, without
 * checking that they are well formed.
 */
#include "app/settings/UpdateSettings.h"

#include "platform/defaults/Defaults.h"

namespace nolt {

UpdateSettings UpdateSettings::read(const Defaults& defaults) {
    // A missing entry becomes an empty text, which UpdateAvailability::of() turns into off.
    return UpdateSettings{defaults.get<std::string>(feedKey).value_or(""),
                          defaults.get<std::string>(publicKeyKey).value_or("")};
}

std::string UpdateSettings::hostOf(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = url.substr(scheme + 3);
    // The path goes first, so an '@' or ':' in it cannot be taken for part of the host.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    // An IPv6 host has colons of its own: "[::1]:8080" gives "::1", and a missing bracket gives an
    // empty host.
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        return close == std::string_view::npos ? std::string() : std::string(rest.substr(1, close - 1));
    }
    return std::string(rest.substr(0, rest.find(':')));
}

std::string UpdateSettings::signatureURL(std::string_view feedURL) {
    // The suffix belongs to the path: "feed.xml?a=1" becomes "feed.xml.sig?a=1".
    const std::size_t query = feedURL.find_first_of("?#");
    if (query == std::string_view::npos) return std::string(feedURL) + ".sig";
    return std::string(feedURL.substr(0, query)) + ".sig" + std::string(feedURL.substr(query));
}

}  // namespace nolt
