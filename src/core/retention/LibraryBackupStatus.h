// This machine's record of the last successful library backup, "local/backup-status.json":
// when it was made and where it went. It stays with this machine: never copied into a backup
// nor replaced by a restore. Compact JSON with "lastBackupAt" and "lastBackupPath", each only
// when present. A plain value; load and save go through the given FileSystem.
#pragma once

#include "core/base/Timestamp.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace nolt {

struct LibraryBackupStatus {
    using Path = std::filesystem::path;

    std::optional<Timestamp> lastBackupAt;
    std::optional<std::string> lastBackupPath;

    // "<root>/local/backup-status.json".
    static Path url(const Path& libraryRoot);
    // The stored status, or the empty one when the file is missing or cannot be read.
    static LibraryBackupStatus load(FileSystem& files, const Path& libraryRoot);
    // Creates "local" when missing and replaces the file atomically; an earlier file stays
    // as it was when this fails.
    [[nodiscard]] std::expected<void, FileError> save(FileSystem& files, const Path& libraryRoot) const;

    // Suggest making a backup: none recorded and three meetings or more.
    bool suggestsBackup(std::int64_t meetingCount) const { return !lastBackupAt && meetingCount > 2; }

    [[nodiscard]] static std::expected<LibraryBackupStatus, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const LibraryBackupStatus&) const = default;
};

}  // namespace nolt
