// Meeting work that runs while the test says so. Main thread, as the model it stands for.
#pragma once

#include "app/speech/MeetingWork.h"

namespace nolt {

class FakeMeetingWork final : public MeetingWork {
public:
    bool runs = false;

    bool meetingWorkRuns() const override { return runs; }
};

}  // namespace nolt
