/*
 * Works as coroutines around one shared map, refreshing_, where an account's entry marks that its
 * refresh is under way. A request goes from get() to accessToken(), which answers from the store,
 * joins a running refresh or starts one, and then to sendGet(), which adds the token and may wait
 * out one 429. Other callers can run whenever a coroutine is suspended, so what was checked before
 * a co_await may no longer hold after it. Failures travel back as CalendarError values in the
 * results.
 */
#include "app/calendar/OAuthTokenManager.h"

#include <charconv>

#include "app/calendar/CalendarDiagnostics.h"
#include "core/async/Awaitables.h"
#include "core/calendar/OAuthRequests.h"

namespace nolt {

namespace {

// Seconds a 429's Retry-After asks for, when it gives a number of seconds.
std::optional<double> retryAfter(const HTTPResponse& response) {
    // "5" gives 5 seconds, while "5s", "-1", an HTTP date, an empty value and a number too large
    // for int give nothing, and the request is then not repeated. from_chars stops at the first
    // character it can't use, so the check of `end` is what rejects trailing text.
    const std::optional<std::string_view> value = response.headers.value("Retry-After");
    if (!value) return std::nullopt;
    int seconds = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), seconds);
    if (error != std::errc() || end != value->data() + value->size() || seconds < 0) return std::nullopt;
    return seconds;
}

// A 401 that reaches this point can't be cured by another try: get() has already used a refreshed
// token, and getWithToken() has none to refresh. Other statuses, such as 503, are kept in the
// error.
CalendarError statusError(int status) {
    if (status == 401) return CalendarError::of(CalendarError::Kind::needsReconnect);
    return {.kind = CalendarError::Kind::http, .status = status};
}

// Completes the callers waiting for an account's refresh and drops its entry, also when the
// refreshing task goes away before it ends.
class RefreshTurn {
public:
    using Waiters = std::map<std::string, std::vector<Completion<CalendarResult<std::string>>>, std::less<>>;
    RefreshTurn(Waiters& waiters, std::string accountID) : waiters_(waiters), accountID_(std::move(accountID)) {
        // Creates the entry even while nobody waits; its mere presence tells accessToken() that a
        // refresh runs.
        waiters_[accountID_];
    }
    // A coroutine destroyed while suspended destroys its locals too, so the waiters get cancelled
    // instead of waiting forever. Once the entry is gone, end() does nothing.
    ~RefreshTurn() { end(std::unexpected(CalendarError::of(CalendarError::Kind::cancelled))); }
    RefreshTurn(const RefreshTurn&) = delete;
    RefreshTurn& operator=(const RefreshTurn&) = delete;

    void end(const CalendarResult<std::string>& result) {
        const auto found = waiters_.find(accountID_);
        if (found == waiters_.end()) return;
        // The waiters are taken out and the entry erased before anyone is told, so a waiter that
        // asks for a token again finds no finished refresh to join, and changes to the map can't
        // disturb the loop.
        std::vector<Completion<CalendarResult<std::string>>> waiting = std::move(found->second);
        waiters_.erase(found);
        for (const Completion<CalendarResult<std::string>>& waiter : waiting) waiter.complete(result);
    }

private:
    Waiters& waiters_;
    std::string accountID_;
};

}  // namespace

CalendarError calendarError(const OAuthError& error) {
    switch (error.kind) {
        case OAuthError::Case::cancelled: return CalendarError::of(CalendarError::Kind::cancelled);
        case OAuthError::Case::invalidGrant: return CalendarError::of(CalendarError::Kind::needsReconnect);
        default: return {.kind = CalendarError::Kind::unavailable, .message = error.errorDescription()};
    }
}

OAuthTokenManager::OAuthTokenManager(OAuthClient client, CalendarTokenStore& store, CalendarServiceHTTP& http,
                                     DiagnosticLog& log, std::function<Timestamp()> now)
    : client_(std::move(client)), store_(store), http_(http), log_(log), now_(std::move(now)) {}

Task<CalendarResult<OAuthTokenSet>> OAuthTokenManager::exchange(OAuthGrant grant) {
    CalendarHTTPRequest request = OAuthRequests::codeExchange(client_, grant.code, grant.redirectURI, grant.verifier);
    CalendarResult<HTTPResponse> response = co_await http_.send(std::move(request));
    if (!response) co_return std::unexpected(response.error());
    // A first sign-in has no earlier refresh token to pass along, hence nullopt; refresh() passes
    // the one it used.
    std::expected<OAuthTokenSet, OAuthError> tokens =
        OAuthRequests::tokens(response->body, response->status, client_, now_(), std::nullopt);
    if (!tokens) co_return std::unexpected(calendarError(tokens.error()));
    co_return std::move(*tokens);
}

// `force` passes over a stored token that still looks fresh, which get() needs after a 401. A
// caller that joins a running refresh gets that refresh's result whatever `force` says.
Task<CalendarResult<std::string>> OAuthTokenManager::accessToken(std::string accountID, bool force) {
    if (refreshing_.contains(accountID)) {
        CalendarResult<std::string> token = co_await joinRefresh(accountID);
        co_return token;
    }
    std::expected<std::optional<OAuthTokenSet>, CalendarError> stored = co_await store_.load(accountID);
    if (!stored) co_return std::unexpected(stored.error());
    if (!*stored) co_return std::unexpected(CalendarError::of(CalendarError::Kind::needsReconnect));
    if (!force && !(*stored)->needsRefresh(now_())) co_return (*stored)->accessToken;
    // A token due for refresh but without a refresh token can't be renewed, so only a new sign-in
    // helps.
    if (!(*stored)->refreshToken) co_return std::unexpected(CalendarError::of(CalendarError::Kind::needsReconnect));
    // Two callers can both pass the first check and wait for the store; the one that resumes
    // second must join here instead of sending the same refresh token again. Keep this check and
    // the call of refresh() free of any other co_await between them.
    if (refreshing_.contains(accountID)) {
        // Another caller began refreshing while the keyring answered.
        CalendarResult<std::string> token = co_await joinRefresh(accountID);
        co_return token;
    }
    CalendarResult<std::string> token = co_await refresh(std::move(accountID), std::move(**stored));
    co_return token;
}

// Call it only while the account has an entry: operator[] would otherwise create one that no
// refresh ends, and the caller would wait forever.
Task<CalendarResult<std::string>> OAuthTokenManager::joinRefresh(std::string accountID) {
    Completion<CalendarResult<std::string>> done;
    refreshing_[accountID].push_back(done);
    CalendarResult<std::string> token = co_await done;
    co_return token;
}

// Needs tokens.refreshToken to be set, as accessToken() has checked. Each branch fills `result`,
// which goes both to the waiters and to the caller that began the refresh.
Task<CalendarResult<std::string>> OAuthTokenManager::refresh(std::string accountID, OAuthTokenSet tokens) {
    // Made before the first co_await, so that callers arriving during the request join this
    // refresh.
    RefreshTurn turn(refreshing_, accountID);
    CalendarResult<std::string> result;
    CalendarResult<HTTPResponse> response = co_await http_.send(OAuthRequests::refresh(client_, *tokens.refreshToken));
    constexpr ConstantText failed = "calendar.token.refreshFailed";
    if (!response) {
        result = std::unexpected(response.error());
        CalendarDiagnostics::failure(log_, failed, client_.provider, result.error());
    } else if (std::expected<OAuthTokenSet, OAuthError> fresh =
                   OAuthRequests::tokens(response->body, response->status, client_, now_(), tokens.refreshToken);
               !fresh) {
        CalendarDiagnostics::failure(log_, failed, client_.provider, fresh.error());
        if (fresh.error().kind == OAuthError::Case::invalidGrant ||
            fresh.error().kind == OAuthError::Case::missingScopes) {
            // With the tokens gone, a later accessToken() finds nothing stored and asks to
            // reconnect without another request. Other failures, such as a lost connection, keep
            // the tokens for a later try.
            co_await store_.remove(accountID);
            result = std::unexpected(CalendarError::of(CalendarError::Kind::needsReconnect));
        } else {
            result = std::unexpected(calendarError(fresh.error()));
        }
    } else {
        // Saved before the turn ends, so a caller that comes after it loads the new tokens. If
        // saving fails, the fresh access token is withheld and the waiters get the store's error.
        std::expected<void, CalendarError> saved = co_await store_.save(*fresh, accountID);
        if (saved) {
            result = fresh->accessToken;
        } else {
            result = std::unexpected(saved.error());
            CalendarDiagnostics::failure(log_, failed, client_.provider, result.error());
        }
    }
    // Left to the destructor, the waiters would get cancelled instead of this result.
    turn.end(result);
    co_return result;
}

Task<CalendarResult<HTTPResponse>> OAuthTokenManager::sendGet(const std::string& url, const std::string& token,
                                                              const Headers& headers) {
    CalendarHTTPRequest request{.url = url};
    request.headers = {{"Authorization", "Bearer " + token}, {"Accept", "application/json"}};
    for (const auto& extra : headers) {
        // A caller's header replaces a default of the same name, so its own Accept is sent instead
        // of application/json; other names are added. Names are compared with their case.
        auto same =
            std::ranges::find_if(request.headers, [&](const auto& header) { return header.first == extra.first; });
        if (same != request.headers.end()) {
            same->second = extra.second;
        } else {
            request.headers.emplace_back(extra.first, extra.second);
        }
    }
    // Sent as a copy, because the same request may go out again below.
    CalendarResult<HTTPResponse> response = co_await http_.send(request);
    if (response && response->status == 429) {
        // A wait of 10 seconds is accepted; with 11 the 429 goes straight back. The second answer
        // is returned whatever it is, so at most two requests are sent.
        if (const std::optional<double> wait = retryAfter(*response); wait && *wait <= longestRetryWait) {
            co_await sleepFor(*wait);
            response = co_await http_.send(std::move(request));
        }
    }
    co_return response;
}

Task<CalendarResult<std::string>> OAuthTokenManager::get(std::string url, std::string accountID, Headers headers) {
    CalendarResult<std::string> token = co_await accessToken(accountID, false);
    if (!token) co_return std::unexpected(token.error());
    CalendarResult<HTTPResponse> response = co_await sendGet(url, *token, headers);
    if (response && response->status == 401) {
        // Forced, because the refused token may still look fresh by the clock. A second 401 falls
        // through to statusError() and becomes needsReconnect.
        token = co_await accessToken(accountID, true);
        if (!token) co_return std::unexpected(token.error());
        response = co_await sendGet(url, *token, headers);
    }
    if (!response) co_return std::unexpected(response.error());
    if (!response->isSuccess()) co_return std::unexpected(statusError(response->status));
    co_return std::move(response->body);
}

Task<CalendarResult<std::string>> OAuthTokenManager::getWithToken(std::string url, std::string token, Headers headers) {
    CalendarResult<HTTPResponse> response = co_await sendGet(url, token, headers);
    if (!response) co_return std::unexpected(response.error());
    if (!response->isSuccess()) co_return std::unexpected(statusError(response->status));
    co_return std::move(response->body);
}

}  // namespace nolt
