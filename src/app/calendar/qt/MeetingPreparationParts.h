// The "Prepare for <meeting>" sheet in the running app (App.preparation): the preparation over
// the calendar's briefs and drafts, playing passages through the window's player and opening
// meetings in the window, and its face.
//
// Threads: the main thread. Everything in the preparation's Services must outlive the parts.
#pragma once

#include <memory>

#include "app/calendar/MeetingPreparation.h"

namespace nolt {

class MeetingPreparationFacade;

class MeetingPreparationParts {
public:
    explicit MeetingPreparationParts(MeetingPreparation::Services needs);
    ~MeetingPreparationParts();
    MeetingPreparationParts(const MeetingPreparationParts&) = delete;
    MeetingPreparationParts& operator=(const MeetingPreparationParts&) = delete;

    MeetingPreparationFacade& facade() { return *facade_; }

private:
    MeetingPreparation preparation_;
    std::unique_ptr<MeetingPreparationFacade> facade_;
};

}  // namespace nolt
