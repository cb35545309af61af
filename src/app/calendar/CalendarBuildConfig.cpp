/*
 * Looks each sign-in setting up through the caller's function first and in the compiled-in value
 * second, and builds an OAuth client only when an identifier remains after cleaning.
 */
#include "app/calendar/CalendarBuildConfig.h"

#include "core/calendar/CalendarText.h"

#ifndef NOLT_GOOGLE_OAUTH_CLIENT_ID
#define NOLT_GOOGLE_OAUTH_CLIENT_ID ""
#endif
#ifndef NOLT_GOOGLE_OAUTH_CLIENT_SECRET
#define NOLT_GOOGLE_OAUTH_CLIENT_SECRET ""
#endif
#ifndef NOLT_MICROSOFT_CLIENT_ID
#define NOLT_MICROSOFT_CLIENT_ID ""
#endif

namespace nolt::CalendarBuildConfig {

namespace {

// The session's value of `name`, else the build's.
std::optional<std::string> read(const Variable& variable, const char* name, const char* built) {
    const char* value = variable(name);
    // A null pointer must become nullopt here, as a string_view can't be built from null.
    std::optional<std::string> cleaned =
        CalendarText::clean(value ? std::optional<std::string_view>(value) : std::nullopt);
    // A session value that cleans to nothing falls through to the build's value; it doesn't switch
    // the service off.
    if (cleaned) return cleaned;
    return CalendarText::clean(std::optional<std::string_view>(built));
}

}  // namespace

std::optional<OAuthClient> googleClient(const Variable& variable) {
    std::optional<std::string> id = read(variable, "NOLT_GOOGLE_OAUTH_CLIENT_ID", NOLT_GOOGLE_OAUTH_CLIENT_ID);
    if (!id) return std::nullopt;
    // Only the identifier is required. Without a secret the client is still made and simply told
    // there is none.
    const std::optional<std::string> secret =
        read(variable, "NOLT_GOOGLE_OAUTH_CLIENT_SECRET", NOLT_GOOGLE_OAUTH_CLIENT_SECRET);
    return OAuthClient::google(std::move(*id), secret ? std::optional<std::string_view>(*secret) : std::nullopt);
}

std::optional<OAuthClient> microsoftClient(const Variable& variable) {
    std::optional<std::string> id = read(variable, "NOLT_MICROSOFT_CLIENT_ID", NOLT_MICROSOFT_CLIENT_ID);
    if (!id) return std::nullopt;
    return OAuthClient::microsoft(std::move(*id));
}

}  // namespace nolt::CalendarBuildConfig
