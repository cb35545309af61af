// Cloud handoff's switch, set by the test. Main thread, as the composition it stands for.
#pragma once

#include "app/recorder/CloudHandoffSwitch.h"

namespace nolt {

class FakeCloudHandoff final : public CloudHandoffSwitch {
public:
    bool on = false;

    bool cloudHandoffOn() override { return on; }
};

}  // namespace nolt
