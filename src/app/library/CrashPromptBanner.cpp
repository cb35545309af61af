#include "app/library/CrashPromptBanner.h"

namespace nolt {

CrashPromptBanner::CrashPromptBanner(const DiagnosticsCenter* diagnostics, const AppModel& model,
                                     std::function<void()> sendReport)
    : diagnostics_(diagnostics), model_(model), sendReport_(std::move(sendReport)) {}

std::optional<CrashPromptBanner::Content> CrashPromptBanner::content() const {
    if (answered_ || !diagnostics_ || model_.activeID.get() || model_.startingID.get()) return std::nullopt;
    const std::optional<SessionMarker::Session>& incident = diagnostics_->pendingCrashIncident();
    if (!incident) return std::nullopt;
    const bool offersReport = static_cast<bool>(sendReport_);
    return Content{.title = std::string(incident->wasRecording ? titleDuringRecording : title),
                   .explanation = offersReport ? std::string(explanation) : std::string(),
                   .offersReport = offersReport};
}

void CrashPromptBanner::sendReport() {
    if (!sendReport_ || answered_) return;
    answered_ = true;
    sendReport_();
}

}  // namespace nolt
