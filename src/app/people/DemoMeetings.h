// Which meetings of the library are the first run's demos: what the people views and Export All
// as Markdown leave out. The first run's record answers it (OnboardingController).
//
// Threads: main thread.
#pragma once

#include <set>

#include "core/base/UUID.h"

namespace nolt {

class DemoMeetings {
public:
    virtual ~DemoMeetings() = default;

    virtual std::set<UUID> demoMeetingIDs() const = 0;
};

}  // namespace nolt
