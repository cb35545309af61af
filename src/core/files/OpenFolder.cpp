/*
 * Closes the descriptor once across destruction and move assignment, with -1 marking an OpenFolder
 * that holds none.
 */
#include "core/files/OpenFolder.h"

#include <unistd.h>

namespace nolt {

OpenFolder::~OpenFolder() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
    // Without this test a self-move would close the descriptor it keeps.
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        path_ = std::move(other.path_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

}  // namespace nolt
