// An AppInstance whose claim the test decides: alone in its session by default, or forwarded, as
// when another instance runs and takes the request. Keeps every request it was asked to claim
// with. Main thread.
#pragma once

#include <vector>

#include "platform/instance/AppInstance.h"
#include "platform/instance/LaunchRequest.h"

namespace nolt::test {

class FakeAppInstance final : public AppInstance {
public:
    Role claim(const LaunchRequest& request) override {
        claims.push_back(request);
        return role;
    }

    Role role = Role::alone;
    std::vector<LaunchRequest> claims;
};

}  // namespace nolt::test
