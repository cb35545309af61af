/*
 * Rebuilds the draft at each change of the showing state and tracks whether the present text has
 * been copied. Hiding the sheet, or showing it without a selected meeting, empties the draft, so
 * edits do not outlast it.
 */
#include "app/followups/qt/FollowUpDraftFacade.h"

#include "app/followups/FollowUpDraft.h"
#include "app/store/MeetingStore.h"

namespace nolt {

FollowUpDraftFacade::FollowUpDraftFacade(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    shownChanged_ = services_.showing.observe([this](bool showing) {
        std::string text;
        const std::optional<UUID> id = showing ? services_.store.selectedID().get() : std::nullopt;
        if (const Meeting* meeting = id ? services_.store.meeting(*id) : nullptr) {
            text = FollowUpDraft::text(*meeting, [this, meeting](const TranscriptSegment& passage) {
                return services_.audio.hasSavedAudio(passage, *meeting);
            });
        }
        draft_ = QString::fromStdString(text);
        copied_ = false;
        emit changed();
    });
}

void FollowUpDraftFacade::setDraft(const QString& draft) {
    // A text field that writes back the value it was given must not clear copied_ or signal again.
    if (draft == draft_) return;
    draft_ = draft;
    copied_ = false;
    emit changed();
}

void FollowUpDraftFacade::copy() {
    if (!canCopy()) return;
    services_.clipboard.copyText(draft_.toStdString());
    copied_ = true;
    emit changed();
}

}  // namespace nolt
