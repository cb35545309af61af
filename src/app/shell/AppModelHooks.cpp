#include "app/shell/AppModelHooks.h"

#include "app/documents/MeetingMaterialText.h"
#include "app/feedback/DiagnosticsCenter.h"
#include "app/guards/MeetingConsentActions.h"
#include "app/pipeline/AppModel.h"
#include "app/review/GroundingReview.h"
#include "app/settings/UsageMetrics.h"
#include "app/shell/AppServices.h"

namespace nolt {

void AppModelHooks::install(AppModel& model, Answers answers) {
    AppServices& services = answers.services;
    model.writerFallbackEnvironment = [&engines = services.engines()] { return engines.fallbackEnvironment(); };
    model.notesReady.set(services.notesReadyHook());
    model.materialsContext = [](const std::vector<MeetingAttachment>& attachments) {
        return MeetingMaterialText::promptContext(attachments);
    };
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
    if (answers.openAISettings) model.openAISettings = std::move(answers.openAISettings);
}

void AppModelHooks::withdraw(AppModel& model) {
    model.consentAfterStop.reset();
    model.usageCounter.reset();
    model.openAISettings = nullptr;
}

}  // namespace nolt
