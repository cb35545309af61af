// The computer's list of paired recorders ("local/recorder-devices.json" under the library):
// its own device id (its hellos, the pairing link's "mac", its DNS-SD name), whether local
// handoff is on, and each paired recorder under its pair id, which also names its key in the
// keyring. Written with the handoff's durable write in its sorted encoding.
// Plain values; load and save block while the disk works, one call at a time per file.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "handoff/HandoffError.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace nolt {

struct PairedRecorder {
    UUID id;      // the pair id
    UUID peerID;  // the recorder's own device id
    std::string name;
    Timestamp pairedAt{0};

    // An entry with the name cut to its first 100 characters (one read from the file stays as
    // it was written).
    static PairedRecorder make(const UUID& id, const UUID& peerID, std::string_view name, Timestamp pairedAt);

    friend bool operator==(const PairedRecorder&, const PairedRecorder&) = default;
};

struct RecorderDevices {
    static constexpr std::int64_t kSchemaVersion = 1;
    static constexpr std::int64_t kMaximumFileBytes = 4 * 1024 * 1024;

    std::int64_t schemaVersion = kSchemaVersion;
    UUID deviceID = UUID::random();
    bool enabled = false;
    std::vector<PairedRecorder> peers;

    // The list at `path`; a new one (with a fresh device id, nothing written) when nothing is
    // there. A read or decoding failure passes on; another schema version or two entries with
    // one id is invalidMessage. Every key is required.
    static std::expected<RecorderDevices, HandoffError> load(FileSystem& files, const std::filesystem::path& path);
    // Replaces the file durably; a failure before the rename leaves the old file.
    std::expected<void, HandoffError> save(FileSystem& files, const std::filesystem::path& path) const;

    friend bool operator==(const RecorderDevices&, const RecorderDevices&) = default;
};

}  // namespace nolt
