// Runs a task to its end inside a scope and keeps its result, for tests that drive tasks from a
// manual loop.
#pragma once

#include "core/async/Task.h"

#include <optional>

namespace nolt::test {

template <class T>
Task<void> into(Task<T> task, std::optional<T>& result) {
    result = co_await std::move(task);
}

}  // namespace nolt::test
