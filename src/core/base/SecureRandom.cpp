#include "core/base/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

namespace nolt::SecureRandom {

void fill(std::span<std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Identifiers made from anything weaker could collide; there is no safe fallback.
            std::abort();
        }
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace nolt::SecureRandom
