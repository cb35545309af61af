/*
 * Emits changed() when the app model's showingRecordingSetup changes, while the embedded flow
 * follows the sheet's step through its own observer.
 */
#include "app/onboarding/qt/RecordingSetupSheetFacade.h"

namespace nolt {

RecordingSetupSheetFacade::RecordingSetupSheetFacade(RecordingSetupSheet& sheet, QObject* parent)
    : QObject(parent), sheet_(sheet),
      flow_(sheet.flow(), [&sheet](std::function<void()> changed) { return sheet.step.observe(std::move(changed)); }) {
    subscriptions_ += sheet.flow().model().showingRecordingSetup.observe([this] { emit changed(); });
}

}  // namespace nolt
