// The manifest of a library backup, "manifest.json" at the top of the backup folder: what
// made it, when, the meeting counts, and every copied file with its size and SHA-256.
//
// Written pretty-printed with sorted keys and escaped slashes; "appVersion" and "appBuild"
// only when present. Read strictly: every other key is required, unknown keys are ignored.
// Equal field by field. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/retention/RetentionDefaults.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct LibraryBackupManifest {
    static constexpr std::string_view kindValue = RetentionDefaults::LibraryBackupManifest::kind;
    static constexpr std::int64_t currentFormatVersion = RetentionDefaults::LibraryBackupManifest::backupFormatVersion;
    static constexpr std::int64_t currentSchemaVersion = RetentionDefaults::LibraryBackupManifest::schemaVersion;

    struct File {
        // Slash-separated, relative to the backup's "library" folder and to the library root.
        std::string path;
        std::int64_t size = 0;
        // 64 lower-case hexadecimal digits.
        std::string sha256;

        [[nodiscard]] static std::expected<File, JSONError> fromJSON(JSONElement element);
        void toJSON(JSONWriter& writer) const;
        bool operator==(const File&) const = default;
    };

    std::string kind{kindValue};
    std::int64_t backupFormatVersion = currentFormatVersion;
    std::int64_t schemaVersion = currentSchemaVersion;
    Timestamp createdAt;
    std::optional<std::string> appVersion;
    std::optional<std::string> appBuild;
    // Files "meetings/<folder>/meeting.json", respectively ".../tombstone.json".
    std::int64_t meetingCount = 0;
    std::int64_t deletedMeetingCount = 0;
    std::int64_t totalBytes = 0;
    std::vector<File> files;

    // Sets the two counts and the total from `files`.
    void countFiles();

    [[nodiscard]] static std::expected<LibraryBackupManifest, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    // The bytes of "manifest.json".
    std::string encoded() const;
    bool operator==(const LibraryBackupManifest&) const = default;
};

}  // namespace nolt
