#include "app/library/CrashPromptBanner.h"

namespace nolt {

CrashPromptBanner::CrashPromptBanner(DiagnosticsCenter* diagnostics, const AppModel& model, FeedbackOpener* feedback)
    : diagnostics_(diagnostics), model_(model), feedback_(feedback) {}

std::optional<CrashPromptBanner::Content> CrashPromptBanner::content() const {
    if (!diagnostics_ || model_.activity().recordingRuns()) return std::nullopt;
    const std::optional<CrashIncident>& incident = diagnostics_->pendingIncident.get();
    if (!incident) return std::nullopt;
    const bool offersReport = feedback_ != nullptr;
    return Content{.title = std::string(incident->wasRecording ? titleDuringRecording : title),
                   .explanation = offersReport ? std::string(explanation) : std::string(),
                   .offersReport = offersReport};
}

void CrashPromptBanner::shown() {
    if (content()) diagnostics_->crashPromptShown();
}

void CrashPromptBanner::sendReport() {
    if (!feedback_ || !content()) return;
    diagnostics_->answerCrashPrompt(true);
    feedback_->openFeedback();
}

void CrashPromptBanner::notNow() {
    if (content()) diagnostics_->answerCrashPrompt(false);
}

}  // namespace nolt
