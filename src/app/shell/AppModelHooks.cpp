/*
 * Connects a finished app model to the parts above it, and later disconnects those that go before
 * it does. Four links come from the services and the note review and are set on each install; the
 * rest depend on which optional answers were given.
 */
#include "app/shell/AppModelHooks.h"

#include "app/feedback/DiagnosticsCenter.h"
#include "app/guards/MeetingConsentActions.h"
#include "app/pipeline/AppModel.h"
#include "app/review/GroundingReview.h"
#include "app/settings/UsageMetrics.h"
#include "app/shell/AppServices.h"

namespace nolt {

void AppModelHooks::install(AppModel& model, Answers answers) {
    AppServices& services = answers.services;
    model.notesReady.set(services.notesReadyHook());
    model.retentionAfterNotes.set(services.retention());
    model.budgetCheck.set(services.budget());
    // It keeps nothing between calls, so one serves every model.
    static GroundingReview groundingReview;
    model.notesReview.set(groundingReview);
    if (MeetingConsentActions* consent = answers.consent) model.consentAfterStop.set(*consent);
    if (DiagnosticsCenter* diagnostics = answers.diagnostics) model.recordingListener.set(*diagnostics);
    if (UsageMetrics* usage = answers.usage) {
        model.usageCounter.set(*usage);
    }
    if (AppPlaceOpener* places = answers.places) model.places.set(*places);
}

// Resets the three links whether or not install set them; the recording listener and the links to
// the services stay.
void AppModelHooks::withdraw(AppModel& model) {
    model.consentAfterStop.reset();
    model.usageCounter.reset();
    model.places.reset();
}

}  // namespace nolt
