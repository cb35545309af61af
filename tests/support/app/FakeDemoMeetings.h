// The demo meetings a test names; none until it does. Main thread, as the views it stands for.
#pragma once

#include <set>

#include "app/people/DemoMeetings.h"

namespace nolt {

class FakeDemoMeetings final : public DemoMeetings {
public:
    std::set<UUID> ids;

    std::set<UUID> demoMeetingIDs() const override { return ids; }
};

}  // namespace nolt
