// One signed-in calendar service's tokens at work: turning a sign-in's code into tokens,
// handing out an access token with at least two minutes left (refreshing it through the
// token endpoint when less is left), and the authorised GETs of the calendar APIs, repeated
// once with a fresh token after a 401 and once after a short Retry-After of a 429. One
// refresh per account runs at a time: a caller that needs one while it runs waits for its
// result, so a service that turns refresh tokens over never sees the older one again. A
// refresh refused for good (invalid grant, scopes taken away) deletes the account's tokens.
//
// Main loop; the store and the HTTP sender must outlive it and its tasks.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/calendar/CalendarProvider.h"
#include "app/calendar/CalendarServiceHTTP.h"
#include "app/calendar/CalendarTokenStore.h"
#include "core/async/Completion.h"
#include "core/calendar/OAuthClient.h"
#include "core/calendar/OAuthError.h"
#include "core/diagnostics/DiagnosticLog.h"

namespace nolt {

// What a browser sign-in gives: the code, the redirect address it was asked with and the PKCE
// verifier of its request.
struct OAuthGrant {
    std::string code;
    std::string redirectURI;
    std::string verifier;
    bool operator==(const OAuthGrant&) const = default;
};

class OAuthTokenManager {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    // The longest Retry-After a request waits out before it is tried once more.
    static constexpr double longestRetryWait = 10;

    OAuthTokenManager(OAuthClient client, CalendarTokenStore& store, CalendarServiceHTTP& http, DiagnosticLog& log,
                      std::function<Timestamp()> now);

    const OAuthClient& client() const { return client_; }
    CalendarTokenStore& store() { return store_; }

    // The tokens of a sign-in; nothing is stored.
    Task<CalendarResult<OAuthTokenSet>> exchange(OAuthGrant grant);
    Task<CalendarResult<std::string>> accessToken(std::string accountID, bool force);
    // The body of a 2xx answer; 401 (after one refresh) is needsReconnect, others http.
    Task<CalendarResult<std::string>> get(std::string url, std::string accountID, Headers headers);
    // With a token in hand (while connecting): no refresh and no second try after a 401.
    Task<CalendarResult<std::string>> getWithToken(std::string url, std::string token, Headers headers);

private:
    // The token of the refresh running for the account.
    Task<CalendarResult<std::string>> joinRefresh(std::string accountID);
    Task<CalendarResult<std::string>> refresh(std::string accountID, OAuthTokenSet tokens);
    Task<CalendarResult<HTTPResponse>> sendGet(const std::string& url, const std::string& token,
                                               const Headers& headers);

    OAuthClient client_;
    CalendarTokenStore& store_;
    CalendarServiceHTTP& http_;
    DiagnosticLog& log_;
    std::function<Timestamp()> now_;
    // Accounts whose refresh runs, with the callers waiting for its token.
    std::map<std::string, std::vector<Completion<CalendarResult<std::string>>>, std::less<>> refreshing_;
};

// The calendar error of a sign-in step's OAuthError: cancelled stays cancelled, a lost grant
// asks to connect again, the rest carry their own sentence.
CalendarError calendarError(const OAuthError& error);

}  // namespace nolt
