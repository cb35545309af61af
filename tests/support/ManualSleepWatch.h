// A SleepWatch whose changes the test announces: sleep() as the computer goes to sleep, wake()
// once it has woken. Main thread, as the watch.
#pragma once

#include "platform/session/SleepWatch.h"

namespace nolt::test {

class ManualSleepWatch final : public SleepWatch {
public:
    void sleep() { announce(true); }
    void wake() { announce(false); }
};

}  // namespace nolt::test
