// The services that every showing of a main window starts, in their fixed order (retention
// schedule, calendar and call detection, system search, assistant requests, recorder listener,
// recorder cloud folder, app location check, recording indicator). Each step only starts its
// service and returns; every service keeps a single running instance, so the steps may run
// again each time a main window is shown. Main thread.
#pragma once

#include <functional>
#include <vector>

#include "core/diagnostics/ConstantText.h"

namespace nolt {

class StartSteps {
public:
    using Step = std::function<void()>;

    void add(Step step) { steps_.push_back(std::move(step)); }
    // Runs every step in the order added.
    void run() const;

    // A service that is not built yet: its first start logs "startup.standIn" with the
    // service's name, later starts do nothing.
    static Step standIn(ConstantText service);

private:
    std::vector<Step> steps_;
};

}  // namespace nolt
