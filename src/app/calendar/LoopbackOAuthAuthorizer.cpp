/*
 * Runs one browser sign-in from start to grant. The listener has to start first, because its port
 * is part of the redirect address that the authorization page is given.
 */
#include "app/calendar/LoopbackOAuthAuthorizer.h"

#include "core/calendar/OAuthRequests.h"
#include "core/calendar/PKCE.h"
#include "platform/calendar/LoopbackRedirectListener.h"

namespace nolt {

Task<CalendarResult<OAuthGrant>> LoopbackOAuthAuthorizer::authorize(OAuthClient client) {
    const PKCE pkce = PKCE::generate();
    const std::string state = PKCE::randomState();
    std::expected<std::unique_ptr<LoopbackRedirectListener>, std::string> listener =
        LoopbackRedirectListener::start({.state = state, .timeoutSeconds = services_.timeout});
    if (!listener) co_return std::unexpected(CalendarError{.message = listener.error()});
    const std::string redirectURI = client.redirectURI((*listener)->port());
    services_.openBrowser(services_.route(OAuthRequests::authorizationURL(client, redirectURI, state, pkce)));
    LoopbackRedirectListener::Outcome code = co_await (*listener)->outcome();
    if (!code) co_return std::unexpected(calendarError(code.error()));
    // The token exchange has to repeat the redirect address used in the authorization request and
    // prove the challenge with its verifier, so both travel with the code.
    co_return OAuthGrant{.code = std::move(*code), .redirectURI = redirectURI, .verifier = pkce.verifier};
}

}  // namespace nolt
