// The plain file system of the tests that inject no fault: one for the whole test program, made
// on first use and never destroyed, so that what holds it may outlive any test object.
//
// Header-only; any thread (the file system is stateless).
#pragma once

#include "core/files/PosixFileSystem.h"

namespace nolt::test {

inline FileSystem& diskFiles() {
    static PosixFileSystem* const files = new PosixFileSystem;
    return *files;
}

}  // namespace nolt::test
