/*
 * Builds one sign-in object, shared by the two browser-based sources, then the sources, then the
 * center that owns them. Once the center exists, the account ids in its settings are handed to the
 * sign-in's sweep, which therefore has to come last.
 */
#include "app/calendar/CalendarCenterProduction.h"

#include <set>

#include "app/calendar/GoogleCalendarProvider.h"
#include "app/calendar/MicrosoftCalendarProvider.h"

namespace nolt {

std::unique_ptr<CalendarCenter> makeProductionCalendarCenter(CalendarCenter::Services services,
                                                             LocalCalendarProvider::Services local,
                                                             CalendarSignInServices signIn) {
    // The capture binds to the Desktop itself, not to the by-value signIn parameter, which ends
    // with this call; the Desktop must outlive every provider that shares this object.
    auto shared = std::make_shared<CalendarSignIn>(
        services.loop, signIn.keys, signIn.http, CalendarServiceHTTP::originFrom(signIn.variable),
        [&desktop = signIn.desktop](const std::string& url) { desktop.openPrivately(url); });
    auto signInServices = [&](std::optional<OAuthClient> client) {
        return SignInCalendarProvider::Services{.client = std::move(client),
                                                .signIn = shared,
                                                .loop = services.loop,
                                                .log = services.log,
                                                .zone = services.zone};
    };
    std::vector<std::unique_ptr<CalendarProvider>> providers;
    providers.push_back(
        std::make_unique<GoogleCalendarProvider>(signInServices(CalendarBuildConfig::googleClient(signIn.variable))));
    providers.push_back(std::make_unique<MicrosoftCalendarProvider>(
        signInServices(CalendarBuildConfig::microsoftClient(signIn.variable))));
    providers.push_back(std::make_unique<LocalCalendarProvider>(std::move(local)));
    // The move of services has to follow both signInServices calls, since each copies
    // services.zone, and a moved-from function has no dependable content.
    auto center = std::make_unique<CalendarCenter>(std::move(services), std::move(providers));
    // A damaged file is already set aside with what it held; only a read the system failed
    // leaves the accounts unknown, and then the next start sweeps.
    if (!center->settingsReadFailed()) {
        // An empty set is passed too when no account is recorded, so the sweep runs on a first
        // start as well.
        std::set<std::string> known;
        for (const CalendarAccountRecord& account : center->state.get().settings.accounts) known.insert(account.id);
        shared->sweep(std::move(known));
    }
    return center;
}

}  // namespace nolt
