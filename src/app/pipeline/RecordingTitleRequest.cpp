/*
 * Runs one suggestion from the busy mark to its removal, with an alert only for a failure that was
 * not a cancellation.
 */
#include "app/pipeline/RecordingTitleRequest.h"

#include "app/importcenter/ImportProcessingPolicy.h"
#include "core/async/Awaitables.h"

namespace nolt {

Task<void> RecordingTitleRequest::request(UUID meetingID) {
    if (services_.occupied()) co_return;
    services_.setBusy(meetingID);
    const bool suggested = co_await services_.suggest(meetingID, services_.store.settings().get().device.writing);
    const bool stopped = co_await cancelled();
    if (!suggested && !stopped) {
        // Looked up only after the wait, since the meeting may have been deleted or retitled while
        // the writer worked.
        const Meeting* meeting = services_.store.meeting(meetingID);
        if (ImportProcessingPolicy::allowsWriting(services_.store.settings().get().device.writing) && meeting &&
            services_.hasDefaultTitle(*meeting)) {
            services_.alert.showAlert(std::string(notSuggested));
        }
    }
    services_.setBusy(std::nullopt);
}

}  // namespace nolt
