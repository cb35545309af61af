/*
 * Closes a held descriptor once, on release or before taking over another's, with -1 marking an
 * object that holds none.
 */
#include "core/files/FileLock.h"

#include <unistd.h>

namespace nolt {

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        descriptor_ = std::exchange(other.descriptor_, -1);
        status_ = other.status_;
    }
    return *this;
}

void FileLock::release() noexcept {
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace nolt
