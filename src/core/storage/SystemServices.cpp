/*
 * Creates each service on its first call; C++ runs a local static's initializer once, even when
 * several threads arrive together.
 */
#include "core/storage/SystemServices.h"

#include "core/base/SystemClock.h"
#include "core/files/PosixFileSystem.h"

namespace nolt::SystemServices {

FileSystem& files() {
    static PosixFileSystem* const instance = new PosixFileSystem;
    return *instance;
}

const Clock& clock() {
    static const SystemClock* const instance = new SystemClock;
    return *instance;
}

}  // namespace nolt::SystemServices
