// The core's side of the OAuth 2.0 authorization-code grant with PKCE and a loopback
// redirect (RFC 7636, RFC 8252) for Google and Microsoft calendar accounts: the browser's
// authorization link, reading the redirect's query, the code-exchange, refresh and Google
// revocation requests, and turning a token response into a token set or an OAuthError. No
// network, file or secret-store access: the calendar center sends the requests and keeps the
// tokens.
//
// Form and query values are percent-encoded keeping only the unreserved characters (a space
// is "%20"); parameter names are fixed ASCII and written as they are.
// Pure functions; any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/calendar/CalendarHTTPRequest.h"
#include "core/calendar/OAuthClient.h"
#include "core/calendar/OAuthError.h"
#include "core/calendar/OAuthTokenSet.h"
#include "core/calendar/PKCE.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::OAuthRequests {

std::string formEncode(std::string_view value);

// The client's authorization endpoint with client_id, response_type, redirect_uri, scope,
// state, code_challenge, code_challenge_method and then the client's extra parameters.
std::string authorizationURL(const OAuthClient& client, std::string_view redirectURI, std::string_view state,
                             const PKCE& pkce);

// The authorization code of a redirect's raw query (percent-encoded, without "?"). A missing
// or different state is stateMismatch, checked first, and so is a query that is not validly
// percent-encoded; a caller waiting for the real redirect ignores it (canKeepWaiting). Then
// "error" gives accessDenied or server (400), and a code blank after trimming missingCode.
[[nodiscard]] std::expected<std::string, OAuthError> codeFromRedirectQuery(std::string_view query,
                                                                           std::string_view expectedState);

CalendarHTTPRequest codeExchange(const OAuthClient& client, std::string_view code, std::string_view redirectURI,
                                 std::string_view verifier);
CalendarHTTPRequest refresh(const OAuthClient& client, std::string_view refreshToken);
CalendarHTTPRequest googleRevoke(std::string_view token);

// The token set of a token response, or why there is none. `previousRefreshToken` is kept
// when the response brings no refresh token.
[[nodiscard]] std::expected<OAuthTokenSet, OAuthError> tokens(std::string_view body, int status,
                                                              const OAuthClient& client, Timestamp now,
                                                              std::optional<std::string> previousRefreshToken);

}  // namespace nolt::OAuthRequests
