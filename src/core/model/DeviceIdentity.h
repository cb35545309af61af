// The identifier of this installation for a library: made once, on first use with the library,
// and kept in the library's per-machine folder as "local/device.json". Every change and deletion
// the app records on this machine names it (a meeting's `modifiedBy`, a tombstone's
// `deletedBy`, a recording's `capturedByDeviceID`, ...); those records treat it as opaque text.
// The meeting store reads it once when it opens the library and keeps a new one while the library
// loads; a library backup never carries it.
//
// Called from one thread at a time; no state is kept between calls.
#pragma once

#include "core/base/Clock.h"
#include "core/base/Timestamp.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace nolt::DeviceIdentity {

// The content of "device.json": compact JSON with exactly these two keys, both required when
// read (other keys are ignored and not kept).
struct Record {
    // Any non-empty text is used exactly as stored; a new one is an upper-case random UUID.
    std::string deviceID;
    Timestamp createdAt;

    [[nodiscard]] static std::expected<Record, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const Record&) const = default;
};

// The identifier kept in `localDirectory`/device.json, read without writing anything, and the
// text still to keep when it is new. Never fails:
// - a readable record with a non-empty identifier gives that identifier and nothing to keep;
// - no file, or one whose content is not such a record, gives a new identifier (created now by
//   `clock`) and its record's text to keep;
// - a file that exists but cannot be read now (no permission, an I/O error) gives a new
//   identifier for this run only and nothing to keep, so that a passing failure never replaces
//   the installation's identity.
struct Read {
    std::string deviceID;
    std::optional<std::string> unkept;
};
Read read(FileSystem& files, const Clock& clock, const std::filesystem::path& localDirectory);

// Writes a new identity's record `text` to `localDirectory`/device.json atomically and durably,
// the folder made when missing; a failure is ignored (the identifier stays this run's).
void keep(FileSystem& files, const std::filesystem::path& localDirectory, const std::string& text);

}  // namespace nolt::DeviceIdentity
