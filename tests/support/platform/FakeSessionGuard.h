// A SessionGuard without logind: every delay asked for is kept as its reason and never held. The
// test ends the session through preparingForShutdown, as logind's signal would. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/session/SessionGuard.h"

namespace nolt::test {

class FakeSessionGuard final : public SessionGuard {
public:
    ShutdownDelay delayShutdown(std::string_view why) override {
        reasons.emplace_back(why);
        return ShutdownDelay();
    }

    std::vector<std::string> reasons;
};

}  // namespace nolt::test
