// The speaker review window's one road to a meeting's speakers: each edit is applied only while
// the meeting is exactly as the window drew it (SpeakerReviewSnapshot), on a copy, and saved at
// once; it hands back the before-and-after pair its undo needs. An undo applies only while the
// meeting is exactly as that edit left it. Nothing changes while the app records, processes,
// finds speakers, or backs up or restores the library (blocked()).
//
// Threads: the main thread, with the store; nothing is awaited between the comparison and the
// save, so no other change can come in between.
#pragma once

#include <expected>
#include <functional>
#include <optional>

#include "app/base/Subscriptions.h"
#include "app/pipeline/AppModel.h"
#include "app/speakers/SpeakerReviewAction.h"
#include "app/speakers/SpeakerReviewSnapshot.h"
#include "core/base/Clock.h"

namespace nolt {

class SpeakerReviewEditing {
public:
    SpeakerReviewEditing(MeetingStore& store, const AppModel& model, const Clock& clock)
        : store_(store), model_(model), clock_(clock) {}

    // A speaker analysis, a recording (running, starting or stopping), processing, or a library
    // backup or restore runs, for any meeting.
    bool blocked() const;
    // Tells `changed` whenever what blocked() reads changes; the observers end with `into`.
    void observeBlockers(Subscriptions& into, const std::function<void()>& changed) const;
    // The snapshot of the stored meeting with the current own name; none for a meeting gone.
    std::optional<SpeakerReviewSnapshot> snapshot(const UUID& meetingID) const;
    // None when the edit changed nothing (and nothing was saved).
    std::expected<std::optional<SpeakerReviewChange>, SpeakerReviewError> edit(const SpeakerReviewAction& action,
                                                                               const SpeakerReviewSnapshot& expected);
    std::expected<void, SpeakerReviewError> undo(const SpeakerReviewChange& change);

private:
    const std::optional<std::string>& yourName() const { return store_.settings().get().synced.yourName; }
    // Writes the three fields an edit may change into the stored meeting, at once.
    void save(const UUID& meetingID, MeetingCaptureMode mode, std::vector<MeetingSpeaker> people,
              std::vector<SpeakerAssignment> assignments);

    MeetingStore& store_;
    const AppModel& model_;
    const Clock& clock_;
};

}  // namespace nolt
