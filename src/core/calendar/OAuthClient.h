// The description of one OAuth client of a calendar service: endpoints, client identifier
// and optional secret, the scopes asked for and those a token response must grant, the
// loopback host of the redirect and the extra parameters of the authorization link. The two
// clients in use come from `google` and `microsoft`; the identifiers and the Google secret are
// read from the build's configuration by the caller, none is built in.
// A plain value: any thread.
#pragma once

#include "core/calendar/CalendarProviderKind.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct OAuthClient {
    CalendarProviderKind provider;
    std::string authorizationEndpoint;
    std::string tokenEndpoint;
    std::string clientID;
    std::optional<std::string> clientSecret;
    std::vector<std::string> scopes;
    std::vector<std::string> requiredScopes;
    // Scheme, "://" and the loopback host, without port, path or "/".
    std::string redirectHost;
    // Added to the authorization link in ascending order of name.
    std::map<std::string, std::string, std::less<>> extraAuthorizationParameters;

    // The read-only calendar-list and events scopes.
    static const std::vector<std::string>& googleScopes();
    // "offline_access", "Calendars.Read".
    static const std::vector<std::string>& microsoftScopes();

    // A secret that is blank after trimming counts as none.
    static OAuthClient google(std::string clientID, std::optional<std::string_view> clientSecret);
    static OAuthClient microsoft(std::string clientID);

    // "<redirectHost>:<port>", no path.
    std::string redirectURI(std::uint16_t port) const;

    bool operator==(const OAuthClient&) const = default;
};

}  // namespace nolt
