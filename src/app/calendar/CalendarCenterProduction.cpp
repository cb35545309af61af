#include "app/calendar/CalendarCenterProduction.h"

#include <set>

#include "app/calendar/GoogleCalendarProvider.h"
#include "app/calendar/MicrosoftCalendarProvider.h"

namespace nolt {

std::unique_ptr<CalendarCenter> makeProductionCalendarCenter(CalendarCenter::Services services,
                                                             LocalCalendarProvider::Services local,
                                                             CalendarSignInServices signIn) {
    auto shared = std::make_shared<CalendarSignIn>(services.loop, signIn.keys, signIn.http, CalendarServiceHTTP::originFrom(signIn.variable),
                                                   std::move(signIn.openBrowser));
    auto signInServices = [&](std::optional<OAuthClient> client) {
        return SignInCalendarProvider::Services{.client = std::move(client),
                                                .signIn = shared,
                                                .loop = services.loop,
                                                .log = services.log,
                                                .zone = services.zone};
    };
    std::vector<std::unique_ptr<CalendarProvider>> providers;
    providers.push_back(std::make_unique<GoogleCalendarProvider>(signInServices(CalendarBuildConfig::googleClient(signIn.variable))));
    providers.push_back(
        std::make_unique<MicrosoftCalendarProvider>(signInServices(CalendarBuildConfig::microsoftClient(signIn.variable))));
    providers.push_back(std::make_unique<LocalCalendarProvider>(std::move(local)));
    FileSystem& files = services.files;
    const CalendarSettingsFile settingsFile(files, services.libraryRoot);
    auto center = std::make_unique<CalendarCenter>(std::move(services), std::move(providers));
    // No account beside an existing file may be a read that failed: the next start sweeps.
    std::set<std::string> known;
    for (const CalendarAccountRecord& account : center->state.get().settings.accounts) known.insert(account.id);
    if (!known.empty() || !files.exists(settingsFile.path())) {
        shared->sweep(std::move(known));
    }
    return center;
}

}  // namespace nolt
