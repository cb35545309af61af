#include "core/process/FileDescriptor.h"

#include <unistd.h>

namespace nolt {

void FileDescriptor::reset() {
    // Linux releases the descriptor even when close fails, EINTR included: never retry.
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace nolt
