// Default values of the library index. Defaults that are not listed are empty values.
// Compile-time constants; any thread.
//
// Not a constant: LibraryIndex.lock is a new recursive lock.
#pragma once

#include "core/base/Timestamp.h"

namespace nolt::IndexDefaults {

namespace LibraryIndexHandle {
// The distant past, so that the first use synchronises: 0001-01-01T00:00:00Z, the earliest
// instant the system writes as a date.
inline constexpr Timestamp lastSync{-63'113'904'000.0};
}  // namespace LibraryIndexHandle

}  // namespace nolt::IndexDefaults
