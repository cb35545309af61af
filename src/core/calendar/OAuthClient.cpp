/*
 * Supplies the fixed settings for the two calendar services, leaving only the client identifier
 * and, for Google, the secret to the caller. Each factory copies the shared scope lists into the
 * value it returns, so changing one client leaves the lists and other clients alone.
 */
#include "core/calendar/OAuthClient.h"

#include "core/calendar/CalendarText.h"

namespace nolt {

const std::vector<std::string>& OAuthClient::googleScopes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; C++ makes this first initialisation thread-safe.
    static const std::vector<std::string> scopes{"https://www.googleapis.com/auth/calendar.calendarlist.readonly",
                                                 "https://www.googleapis.com/auth/calendar.events.readonly"};
    return scopes;
}

const std::vector<std::string>& OAuthClient::microsoftScopes() {
    static const std::vector<std::string> scopes{"offline_access", "Calendars.Read"};
    return scopes;
}

// Both scopes are required here, so an answer that grants just the calendar list is refused as
// missingScopes. Offline access together with the consent prompt makes Google issue a refresh
// token even to someone who has agreed before.
OAuthClient OAuthClient::google(std::string clientID, std::optional<std::string_view> clientSecret) {
    return OAuthClient{
        .provider = CalendarProviderKind::google,
        .authorizationEndpoint = "https://accounts.google.com/o/oauth2/v2/auth",
        .tokenEndpoint = "https://oauth2.googleapis.com/token",
        .clientID = std::move(clientID),
        .clientSecret = CalendarText::clean(clientSecret),
        .scopes = googleScopes(),
        .requiredScopes = googleScopes(),
        .redirectHost = "http://127.0.0.1",
        .extraAuthorizationParameters = {{"access_type", "offline"}, {"prompt", "select_account consent"}},
    };
}

// "offline_access" is asked for but not required, because Microsoft usually leaves it out of the
// granted scopes. With no secret set, token requests for this client carry no client_secret.
OAuthClient OAuthClient::microsoft(std::string clientID) {
    return OAuthClient{
        .provider = CalendarProviderKind::microsoft,
        .authorizationEndpoint = "https://login.microsoftonline.com/common/oauth2/v2.0/authorize",
        .tokenEndpoint = "https://login.microsoftonline.com/common/oauth2/v2.0/token",
        .clientID = std::move(clientID),
        .clientSecret = std::nullopt,
        .scopes = microsoftScopes(),
        .requiredScopes = {"Calendars.Read"},
        .redirectHost = "http://localhost",
        .extraAuthorizationParameters = {{"response_mode", "query"}, {"prompt", "select_account"}},
    };
}

std::string OAuthClient::redirectURI(std::uint16_t port) const { return redirectHost + ":" + std::to_string(port); }

}  // namespace nolt
