/*
 * Gives a folder descriptor one owner: -1 marks a closed or moved-from handle, which close()
 * skips, so no descriptor is closed twice.
 */
#include "core/files/FolderHandle.h"

#include <unistd.h>

namespace nolt {

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

void FolderHandle::close() noexcept {
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace nolt
