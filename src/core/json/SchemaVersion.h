// The format version numbers of the library's documents: the version this build writes into
// their "schemaVersion" key, and the version a reader assumes when a document carries none.
// What a record reads or writes differently below the current version is the record's own
// rule. Constants only: any thread.
#pragma once

#include <cstdint>

namespace nolt::SchemaVersion {

inline constexpr std::int64_t current = 2;
inline constexpr std::int64_t legacy = 1;

}  // namespace nolt::SchemaVersion
