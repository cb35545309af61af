// This computer's cloud handoff settings, kept in "local/recorder-cloud.json" under the library
// root: whether it is on, the synced folder the person chose, and the fingerprint of that
// folder's identity when the person turned cloud handoff on. Encoded as the handoff's records
// are; absent members are left out. A plain value; load and save block on the disk and are
// called by the recorder devices owner, one at a time.
#pragma once

#include "core/files/FileSystem.h"
#include "handoff/CloudHandoffLocation.h"
#include "handoff/HandoffError.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace nolt {

struct CloudHandoffPreferences {
    static constexpr std::int64_t kMaximumBytes = 65'536;

    std::int64_t schemaVersion = 1;
    bool enabled = false;
    std::optional<std::string> accountFingerprint;
    // The synced folder, as the person chose it.
    std::optional<std::string> folder;

    // The defaults when no file exists; a read or decoding failure passes through, and another
    // schema version is CloudHandoffError::invalidReceipt. A failed load changes nothing.
    static std::expected<CloudHandoffPreferences, HandoffError> load(FileSystem& files,
                                                                     const std::filesystem::path& path);
    // Durably, through a temporary file and a rename.
    std::expected<void, HandoffError> save(FileSystem& files, const std::filesystem::path& path) const;

    // Passes only when a fingerprint is stored and equals the location's, enabled or not;
    // otherwise CloudHandoffError::accountChanged.
    std::expected<void, HandoffError> validateAccount(const CloudHandoffLocation& location) const;

    std::expected<std::string, HandoffError> encoded() const;
    static std::expected<CloudHandoffPreferences, HandoffError> decode(std::string_view bytes);

    friend bool operator==(const CloudHandoffPreferences&, const CloudHandoffPreferences&) = default;
};

}  // namespace nolt
