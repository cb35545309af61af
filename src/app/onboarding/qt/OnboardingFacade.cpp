/*
 * Signals QML when the onboarding state or the demo error changes; the getters read the current
 * values on demand, so no copy here can go stale.
 */
#include "app/onboarding/qt/OnboardingFacade.h"

namespace nolt {

OnboardingFacade::OnboardingFacade(FirstRun& firstRun, const OnboardingController& onboarding,
                                   RecordingSetupSheet& sheet, QObject* parent)
    : QObject(parent), firstRun_(firstRun), onboarding_(onboarding),
      flow_(firstRun.flow(),
            [&onboarding](std::function<void()> changed) { return onboarding.state().observe(std::move(changed)); }),
      sheet_(sheet) {
    auto changes = [this] { emit changed(); };
    subscriptions_ += onboarding.state().observe(changes);
    subscriptions_ += onboarding.demoError().observe(changes);
}

// No error and an empty error text both reach QML as an empty string.
QString OnboardingFacade::demoError() const {
    const std::optional<std::string>& error = onboarding_.demoError().get();
    return error ? QString::fromStdString(*error) : QString();
}

}  // namespace nolt
