// What the two signed-in calendar services (Google Calendar, Outlook through Microsoft Graph)
// share as calendar sources: the browser sign-in, the code exchanged for tokens, the account
// found from the calendar list, the tokens kept in the keyring under the account id only once
// the connection was not cancelled, and removing them on disconnect. A build (or a session)
// without the service's OAuth client keeps the source registered, says so in
// unavailableReason, and sends nothing anywhere.
//
// A subclass lists the calendars and reads the events of its service.
//
// Main loop; everything in Services must outlive the provider and its tasks.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/calendar/CalendarProvider.h"
#include "app/calendar/LoopbackOAuthAuthorizer.h"
#include "core/async/MainLoop.h"
#include "core/async/TaskScope.h"
#include "core/text/TimeZone.h"

namespace nolt {

// What the signed-in sources share: the keyring's token store, the requests' way out and the
// browser sign-in. Made once; each provider holds it.
struct CalendarSignIn {
    CalendarSignIn(MainLoop& loop, KeyStore& keys, HTTPTransport& transport, std::optional<std::string> origin,
                   std::function<void(const std::string& url)> openBrowser, double timeout = 300)
        : store(keys), http(transport, std::move(origin)),
          authorizer({.openBrowser = std::move(openBrowser),
                      .route = [this](std::string_view url) { return http.route(url); },
                      .timeout = timeout}),
          tasks(loop) {}
    CalendarSignIn(const CalendarSignIn&) = delete;
    CalendarSignIn& operator=(const CalendarSignIn&) = delete;

    // Removes, in the background, the stored sign-ins of accounts not in `known`.
    void sweep(std::set<std::string> known) {
        tasks.spawn([this, known = std::move(known)]() mutable { return store.removeAllBut(std::move(known)); });
    }

    CalendarTokenStore store;
    CalendarServiceHTTP http;
    LoopbackOAuthAuthorizer authorizer;
    // Declared last: its tasks go before what they use.
    TaskScope tasks;
};

class SignInCalendarProvider : public CalendarProvider {
public:
    struct Services {
        std::optional<OAuthClient> client;
        std::shared_ptr<CalendarSignIn> signIn;
        // Its clock decides when tokens expire.
        MainLoop& loop;
        DiagnosticLog& log;
        // Places whole-day events, read for every page.
        std::function<TimeZone()> zone = [] { return TimeZone::current(); };
    };

    // Pages of events read per calendar.
    static constexpr int eventPageLimit = 10;

    SignInCalendarProvider(CalendarProviderKind kind, Services services);

    CalendarProviderKind kind() const final { return kind_; }
    std::optional<std::string> unavailableReason() const final;
    Task<CalendarResult<CalendarConnection>> connect() final;
    Task<CalendarResult<std::vector<CalendarInfo>>> calendars(CalendarAccountRecord account) final;
    Task<void> disconnect(CalendarAccountRecord account) override;
    void discardTokens(std::string_view accountID) final;

protected:
    // How a request is authorised: the token of a sign-in under way, else the account's stored one.
    struct Access {
        std::string token;
        std::string accountID;
    };
    struct Listing {
        std::vector<CalendarInfo> calendars;
        // The account's address, when the list names one.
        std::optional<std::string> address;
    };

    virtual Task<CalendarResult<Listing>> list(Access access) = 0;

    Task<CalendarResult<std::string>> fetch(std::string url, Access access, OAuthTokenManager::Headers headers = {});
    // A parse failure's error.
    static CalendarError unreadable();

    Services services_;
    // Present exactly when the client is.
    std::optional<OAuthTokenManager> tokens_;

private:
    CalendarProviderKind kind_;
    TaskScope removals_;
};

}  // namespace nolt
