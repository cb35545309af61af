// The OAuth clients of Google Calendar and Outlook this build may sign in with. Their values
// are build settings (the CMake cache values NOLT_GOOGLE_OAUTH_CLIENT_ID,
// NOLT_GOOGLE_OAUTH_CLIENT_SECRET and NOLT_MICROSOFT_CLIENT_ID, empty by default), and a
// session may name them in the environment variables of the same names instead. A value that is
// blank after trimming counts as none, and without an identifier the service has no client.
// The Google secret of an installed app is no real secret, but it is never logged or shown.
//
// Pure functions of the variables read through `variable`; any thread.
#pragma once

#include <functional>
#include <optional>

#include "core/calendar/OAuthClient.h"

namespace nolt::CalendarBuildConfig {

using Variable = std::function<const char*(const char*)>;

std::optional<OAuthClient> googleClient(const Variable& variable);
std::optional<OAuthClient> microsoftClient(const Variable& variable);

}  // namespace nolt::CalendarBuildConfig
