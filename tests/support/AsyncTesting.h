// Helpers for tests of tasks: run a task in a scope and keep what it produced, so a test can
// move virtual time and then check whether (and with what) the task finished.
#pragma once

#include <optional>
#include <utility>

#include "core/async/Task.h"

namespace nolt::test {

// Awaits `task` and stores its value in `result` (which must outlive the task).
template <class T>
Task<void> storeResult(Task<T> task, std::optional<T>& result) {
    T value = co_await std::move(task);
    result.emplace(std::move(value));
}

inline Task<void> markDone(Task<void> task, bool& done) {
    co_await std::move(task);
    done = true;
}

}  // namespace nolt::test
