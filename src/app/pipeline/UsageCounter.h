// Where the app's usage events are counted: the pipeline tells it what it did; the settings
// area answers it (UsageMetrics, which sends the counts when the person allows it).
//
// Threads: main thread.
#pragma once

#include "app/pipeline/UsageMetricEvent.h"

namespace nolt {

class UsageCounter {
public:
    virtual ~UsageCounter() = default;

    virtual void record(const UsageMetricEvent& event) = 0;

    // What the model holds while no counts are kept (before the composition wires them and
    // after they go): nothing is counted.
    static UsageCounter& standIn();
};

inline UsageCounter& UsageCounter::standIn() {
    struct Uncounted final : UsageCounter {
        void record(const UsageMetricEvent&) override {}
    };
    static Uncounted uncounted;
    return uncounted;
}

}  // namespace nolt
