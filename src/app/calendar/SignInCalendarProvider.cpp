/*
 * Carries an account from browser sign-in to removal around one optional token manager, tokens_;
 * without it, connecting and listing fail and removals do nothing. connect() lists the calendars
 * with the new token in hand and stores the tokens as its last step. Later listings name only the
 * account id, and the manager loads and refreshes its tokens. fetch() chooses between these two
 * ways for a request.
 */
#include "app/calendar/SignInCalendarProvider.h"

#include "core/async/Awaitables.h"

namespace nolt {

namespace {

CalendarError notConfigured() { return calendarError(OAuthError::of(OAuthError::Case::notConfigured)); }

}  // namespace

SignInCalendarProvider::SignInCalendarProvider(CalendarProviderKind kind, Services services)
    : services_(std::move(services)), kind_(std::move(kind)), removals_(services_.loop) {
    // With a client set, signIn must be set too, since it is dereferenced here. Read from
    // services_, because the `services` parameter has been moved from.
    if (services_.client) {
        MainLoop& loop = services_.loop;
        tokens_.emplace(*services_.client, services_.signIn->store, services_.signIn->http, services_.log,
                        [&loop] { return loop.clock().now(); });
    }
}

CalendarError SignInCalendarProvider::unreadable() {
    return calendarError(OAuthError::of(OAuthError::Case::invalidResponse));
}

std::optional<std::string> SignInCalendarProvider::unavailableReason() const {
    if (tokens_) return std::nullopt;
    return "This build of Nolt isn't set up to sign in to " + std::string(kind_.displayName()) +
           ". The calendars on this computer work now, including Google and Exchange calendars that a program such "
           "as vdirsyncer keeps in a folder.";
}

Task<CalendarResult<std::string>> SignInCalendarProvider::fetch(std::string url, Access access,
                                                                OAuthTokenManager::Headers headers) {
    // A non-empty token wins over the account id. Only the account path below can refresh after a
    // 401.
    if (!access.token.empty()) {
        CalendarResult<std::string> body =
            co_await tokens_->getWithToken(std::move(url), std::move(access.token), std::move(headers));
        co_return body;
    }
    CalendarResult<std::string> body =
        co_await tokens_->get(std::move(url), std::move(access.accountID), std::move(headers));
    co_return body;
}

Task<CalendarResult<CalendarConnection>> SignInCalendarProvider::connect() {
    if (!tokens_) co_return std::unexpected(notConfigured());
    CalendarResult<OAuthGrant> grant = co_await services_.signIn->authorizer.authorize(*services_.client);
    if (!grant) co_return std::unexpected(grant.error());
    CalendarResult<OAuthTokenSet> tokens = co_await tokens_->exchange(std::move(*grant));
    if (!tokens) co_return std::unexpected(tokens.error());
    Access signingIn{.token = tokens->accessToken};
    CalendarResult<Listing> listing = co_await list(std::move(signingIn));
    if (!listing) co_return std::unexpected(listing.error());
    // The address gives both the account's id and its label, so a listing without one can't become
    // a connection.
    if (!listing->address) co_return std::unexpected(unreadable());
    const std::string id = CalendarAccountRecord::accountID(kind_, *listing->address);
    // The last check before anything is stored: a sign-in given up during the steps above must
    // leave no tokens behind.
    const bool stopped = co_await cancelled();
    if (stopped) co_return std::unexpected(CalendarError::of(CalendarError::Kind::cancelled));
    // Stored under the same id that the connection returns, since later calls find the tokens by
    // account.id.
    std::expected<void, CalendarError> saved = co_await services_.signIn->store.save(std::move(*tokens), id);
    if (!saved) co_return std::unexpected(saved.error());
    co_return CalendarConnection{.id = id, .label = *listing->address, .calendars = std::move(listing->calendars)};
}

Task<CalendarResult<std::vector<CalendarInfo>>> SignInCalendarProvider::calendars(CalendarAccountRecord account) {
    if (!tokens_) co_return std::unexpected(notConfigured());
    Access stored{.accountID = account.id};
    CalendarResult<Listing> listing = co_await list(std::move(stored));
    if (!listing) co_return std::unexpected(listing.error());
    co_return std::move(listing->calendars);
}

Task<void> SignInCalendarProvider::disconnect(CalendarAccountRecord account) {
    if (tokens_) {
        co_await services_.signIn->store.remove(account.id);
    }
}

void SignInCalendarProvider::discardTokens(std::string_view accountID) {
    if (!tokens_) return;
    // Returns without waiting for the removal. The id is copied because the caller's view may be
    // gone by the time the task uses it.
    removals_.spawn([this, id = std::string(accountID)] { return services_.signIn->store.remove(id); });
}

}  // namespace nolt
