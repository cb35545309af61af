// Runs one task to its end on a ManualLoop while real threads (a transport's, a queue's) do its
// work: for tests of platform layers whose results come from another thread. The wait in real
// time only guards against a hang; a task that is not done by then fails the test with an
// exception, which also destroys its frame.
#pragma once

#include <optional>
#include <stdexcept>
#include <utility>

#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "support/AsyncTesting.h"

namespace nolt::test {

// Seconds of real time a platform test waits for a real service before it gives up.
inline constexpr double kServicePatience = 30.0;

template <class T>
T finishTask(ManualLoop& loop, Task<T> task, double patience = kServicePatience) {
    std::optional<T> result;
    TaskScope scope(loop);
    scope.spawn(storeResult(std::move(task), result));
    if (!loop.runUntil([&] { return result.has_value(); }, patience)) {
        throw std::runtime_error("the task did not finish in time");
    }
    return std::move(*result);
}

}  // namespace nolt::test
