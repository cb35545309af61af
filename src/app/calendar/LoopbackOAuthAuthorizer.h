// A browser sign-in with PKCE and a loopback redirect (RFC 8252): a fresh verifier and state,
// a LoopbackRedirectListener on a free port, the service's authorization page opened in the
// person's browser, and the redirect's code once it comes back with this sign-in's state.
// Ends with timedOut after `timeout` seconds without it, and at once when the connecting task
// is stopped; the listener is closed in every case.
//
// Main loop.
#pragma once

#include <functional>
#include <string>

#include "app/calendar/OAuthTokenManager.h"

namespace nolt {

class LoopbackOAuthAuthorizer {
public:
    struct Services {
        // Opens the authorization page in the person's browser.
        std::function<void(const std::string& url)> openBrowser;
        // Where the service's pages are reached (CalendarServiceHTTP::route).
        std::function<std::string(std::string_view url)> route = [](std::string_view url) { return std::string(url); };
        double timeout = 300;
    };

    explicit LoopbackOAuthAuthorizer(Services services) : services_(std::move(services)) {}

    Task<CalendarResult<OAuthGrant>> authorize(OAuthClient client);

private:
    Services services_;
};

}  // namespace nolt
