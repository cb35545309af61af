/*
 * Decides whether updates are on from the two configured texts, the feed address and the public
 * key. Both are trimmed at the ends and then checked for form; if either fails, the same fixed
 * reason is given.
 */
#include "app/settings/UpdateAvailability.h"

#include <algorithm>
#include <cctype>

#include "app/settings/UpdateSettings.h"

namespace nolt {

namespace {

// The casts are needed because std::isspace is undefined for negative values, which bytes above
// 127 have where char is signed.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Compares with "::1" without brackets, because UpdateSettings::hostOf() strips them.
bool isLoopback(std::string_view host) { return host == "127.0.0.1" || host == "::1" || host == "localhost"; }

bool usableFeed(std::string_view url) {
    const std::string host = UpdateSettings::hostOf(url);
    // The ends are already trimmed here, so this refuses whitespace inside the address.
    if (host.empty() || url.find_first_of(" \t\r\n") != std::string_view::npos) return false;
    if (url.starts_with("https://")) return true;
    return url.starts_with("http://") && isLoopback(host);
}

bool usableKey(std::string_view key) {
    return key.size() == 64 &&
           std::all_of(key.begin(), key.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

UpdateAvailability UpdateAvailability::of(const UpdateSettings& settings) {
    if (!usableFeed(trimmed(settings.feedURL)) || !usableKey(trimmed(settings.publicKey))) {
        return off(std::string(notSetUp));
    }
    return on();
}

std::string UpdateAvailability::offReason() const {
    if (const Off* off = std::get_if<Off>(&state)) return off->reason;
    return {};
}

}  // namespace nolt
