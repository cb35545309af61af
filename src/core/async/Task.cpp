/*
 * Rethrows the exception being handled to learn its type, prints its message if it has one, and
 * aborts; it must be called from a handler.
 */
#include "core/async/Task.h"

#include <cstdio>
#include <exception>

namespace nolt::detail {

void terminateOnEscapedException() noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "nolt: an exception escaped a task: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "nolt: an exception escaped a task\n");
    }
    std::fflush(stderr);
    std::abort();
}

}  // namespace nolt::detail
