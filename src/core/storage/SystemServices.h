// The running system's file system and clock, handed down by the app's composition root; the
// storage types never reach for them themselves. Both are stateless and shared by every thread;
// they are made once and never destroyed, so that static destructors at exit cannot reach them
// late.
#pragma once

#include "core/base/Clock.h"
#include "core/files/FileSystem.h"

namespace nolt::SystemServices {

FileSystem& files();
const Clock& clock();

}  // namespace nolt::SystemServices
