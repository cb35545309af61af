// Closing the follow-ups' sheets of the main window: the "Reviewed follow-ups" window ("Done",
// or a follow-up's meeting opened) and the "Follow-up draft" sheet ("Done"). Their faces ask
// it; the main window answers it (MainWindow).
//
// Threads: main thread.
#pragma once

namespace nolt {

class FollowUpSheets {
public:
    virtual ~FollowUpSheets() = default;

    virtual void dismissReviewedFollowUps() = 0;
    virtual void dismissFollowUpDraft() = 0;
};

}  // namespace nolt
