// The running system's file system and clock, for the storage operations whose callers do not
// hand them their own (tests always do). Both are stateless and shared by every thread; they
// are made once and never destroyed, so that static destructors at exit cannot reach them late.
#pragma once

#include "core/base/Clock.h"
#include "core/files/FileSystem.h"

namespace nolt::SystemServices {

FileSystem& files();
const Clock& clock();

}  // namespace nolt::SystemServices
