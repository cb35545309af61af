// The error domain and code under which the store logs a failed write ("save.failed"): the
// system's error number in the "generic" domain when the files layer failed with one, else the
// storage error's own kind in the "nolt.storage" domain. Plain functions: any thread.
#pragma once

#include "core/storage/StorageError.h"

#include <system_error>

namespace nolt {

std::error_code errorCode(const StorageError& error);

}  // namespace nolt
