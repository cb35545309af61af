// Must not compile in the clang build: it awaits a task that can fail and drops the failure.
// Checked by the test core.async.analysis.dropped_awaited_failure (tests/CMakeLists.txt).
#include <expected>

#include "core/async/Task.h"

namespace nolt {

Task<std::expected<int, int>> fetch() { co_return 1; }

Task<void> caller() { co_await fetch(); }

}  // namespace nolt
