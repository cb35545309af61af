#include "app/pipeline/RecordingTitleRequest.h"

#include "core/async/Awaitables.h"
#include "core/text/CaseMapping.h"

namespace nolt {

bool RecordingTitleRequest::isLocalWriter(const ModelChoice& choice) {
    if (choice.unknownProvider()) return false;
    switch (choice.provider().value()) {
        case AIProvider::appleIntelligence:
        case AIProvider::embeddedLlama:
            return true;
        case AIProvider::ollama:
            return CaseMapping::lowercased(choice.model).find("cloud") == std::string::npos;
        default:
            return false;
    }
}

Task<void> RecordingTitleRequest::request(UUID meetingID) {
    if (services_.occupied()) co_return;
    services_.setBusy(meetingID);
    const bool suggested = co_await services_.suggest(meetingID, services_.store.settings().get().device.writing);
    const bool stopped = co_await cancelled();
    if (!suggested && !stopped) {
        const Meeting* meeting = services_.store.meeting(meetingID);
        if (isLocalWriter(services_.store.settings().get().device.writing) && meeting &&
            services_.hasDefaultTitle(*meeting)) {
            services_.alert(std::string(notSuggested));
        }
    }
    services_.setBusy(std::nullopt);
}

}  // namespace nolt
