// The sentences of the library backup and restore commands: their alerts, the progress
// caption and the settings row. Built here, in one place, so the views only show them. Sizes
// use the file-style byte count of the core's backup errors; paths under the home folder are
// written with "~". Pure functions; any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/retention/LibraryBackup.h"
#include "core/retention/LibraryBackupError.h"
#include "core/retention/LibraryBackupManifest.h"
#include "core/retention/LibraryBackupProgress.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace nolt::LibraryBackupTexts {

using Path = std::filesystem::path;

struct Alert {
    std::string title;
    std::string message;
    bool operator==(const Alert&) const = default;
};

// A restore that failed, and where the previous library went when it could not all come back.
struct RestoreFailure {
    std::string title;
    std::string message;
    std::optional<Path> previousLibrary;
    bool operator==(const RestoreFailure&) const = default;
};

inline constexpr const char* keysNote = "API keys stay in your keyring and are not included.";
// The backup panel's sentence, before keysNote.
inline constexpr const char* backupPanelMessage =
    "Nolt copies every meeting, recording and attachment, plus your settings, into a new folder. ";
inline constexpr const char* backingUpTitle = "Backing up your library…";
inline constexpr const char* restoringTitle = "Checking and restoring the backup…";

// "1 meeting", "0 meetings", "2 meetings".
std::string meetings(std::int64_t count);
// `path` with the home folder written as "~".
std::string shortened(const Path& path);
// "Copying 3 of 10 files · 1.2 MB of 5 MB".
std::string detail(const LibraryBackupProgress& progress);

// The question before a restore; its buttons are "Restore" and "Cancel". `createdAt` is
// written as a long date with a short time in `locale` and the current time zone.
Alert confirmRestore(const LibraryBackupManifest& manifest, std::int64_t currentCount, const Path& root,
                     std::string_view locale);
Alert backupDone(const LibraryBackupManifest& manifest, const Path& destination);
Alert restoreDone(const LibraryBackup::RestoreResult& result);
RestoreFailure restoreFailure(const LibraryBackupError& error);

// The settings row: "Last backup" is `lastBackupAt` as an abbreviated date with a short time,
// or "Never"; the suggestion for a library of `meetingCount` meetings without a backup.
std::string lastBackup(std::optional<Timestamp> lastBackupAt, std::string_view locale);
std::string backupSuggestion(std::int64_t meetingCount);

}  // namespace nolt::LibraryBackupTexts
