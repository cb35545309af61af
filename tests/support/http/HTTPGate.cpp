#include "support/http/HTTPGate.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace nolt::test {

HTTPGate::HTTPGate() : event_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (!event_.isOpen()) std::abort();
}

void HTTPGate::open() {
    const std::uint64_t one = 1;
    // Never read: the counter stays above zero, so the descriptor stays readable.
    [[maybe_unused]] const auto written = ::write(event_.get(), &one, sizeof one);
}

}  // namespace nolt::test
