/*
 * Attaches one callback to the separate values behind the setup screens and adds the subscriptions
 * to the caller's collection, which decides how long they last. The callback is not told which
 * value changed, so it has to bring the whole screen up to date.
 */
#include "app/onboarding/qt/SetupWatch.h"

namespace nolt {

void watchSetup(AppModel& model, Subscriptions& subscriptions, const std::function<void()>& changed) {
    const AudioCheck& check = model.audioCheck();
    subscriptions += model.setupCaptureMode.observe(changed);
    subscriptions += model.rememberRecordingChoice.observe(changed);
    subscriptions += model.recordingSetupError.observe(changed);
    subscriptions += model.recordingSetupNotice.observe(changed);
    subscriptions += model.audioRoute.observe(changed);
    subscriptions += model.audioInputs.observe(changed);
    subscriptions += model.audioCheckReceipt.observe(changed);
    subscriptions += model.pendingRecordingID.observe(changed);
    // Fills the collection itself instead of returning a subscription to add.
    model.observeActivity(subscriptions, changed);
    subscriptions += check.secondsRemaining.observe(changed);
    subscriptions += check.report.observe(changed);
    subscriptions += check.error.observe(changed);
    subscriptions += check.playingSource.observe(changed);
}

}  // namespace nolt
