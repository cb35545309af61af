// The app's calendar center: the settings file in the library's "local" folder and its three
// sources in order, Google Calendar and Outlook (signed in through the browser, their tokens in
// the keyring; each without this build's OAuth client says so and sends nothing) and the
// calendars on this computer.
//
// Threads: the main loop's.
#pragma once

#include <memory>

#include "app/calendar/CalendarBuildConfig.h"
#include "app/calendar/CalendarCenter.h"
#include "app/calendar/LocalCalendarProvider.h"
#include "platform/desktop/Desktop.h"
#include "platform/http/HTTPTransport.h"
#include "platform/keychain/KeyStore.h"

namespace nolt {

struct CalendarSignInServices {
    HTTPTransport& http;
    KeyStore& keys;
    // Opens the sign-in page in the person's browser, privately (its link carries the request's
    // state).
    Desktop& desktop;
    // The session's variables: the OAuth clients (CalendarBuildConfig) and a test's service origin
    // (CalendarServiceHTTP).
    CalendarBuildConfig::Variable variable;
};

std::unique_ptr<CalendarCenter> makeProductionCalendarCenter(CalendarCenter::Services services,
                                                             LocalCalendarProvider::Services local,
                                                             CalendarSignInServices signIn);

}  // namespace nolt
