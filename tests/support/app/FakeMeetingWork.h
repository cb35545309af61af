// Meeting work that runs, and holds a meeting, while the test says so. Main thread, as the model
// it stands for.
#pragma once

#include <optional>

#include "app/speech/MeetingWork.h"

namespace nolt {

class FakeMeetingWork final : public MeetingWork {
public:
    bool runs = false;
    std::optional<UUID> heldID;

    bool meetingWorkRuns() const override { return runs; }
    bool meetingWorkHolds(const UUID& meetingID) const override { return heldID == meetingID; }
};

}  // namespace nolt
