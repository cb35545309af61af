// This computer's import settings, "local/import-preferences.json" in the library: whether a
// folder is watched for new recordings, which one, since when (files that came into it earlier
// are never taken by the watch), and whether imported meetings are transcribed and get notes on
// their own. A missing or damaged file reads as all off and is replaced at the next save; keys
// this version does not know are not written back.
//
// A plain value; load() and save() use the caller's thread and FileSystem.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "core/base/Timestamp.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"

namespace nolt {

struct ImportPreferences {
    bool watchEnabled = false;
    std::optional<std::string> watchedFolderPath;
    std::optional<Timestamp> watchBaseline;
    bool processAfterImport = false;

    static std::filesystem::path location(const std::filesystem::path& library);
    static ImportPreferences load(const std::filesystem::path& path, FileSystem& files);
    // Writes compact JSON atomically, creating the folder when missing.
    [[nodiscard]] std::expected<void, FileError> save(const std::filesystem::path& path, FileSystem& files) const;

    bool operator==(const ImportPreferences&) const = default;
};

}  // namespace nolt
