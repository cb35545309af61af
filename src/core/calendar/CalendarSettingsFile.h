// The file of the calendar settings, "<library>/local/calendar-settings.json", read once when
// the calendar center starts and written after each change.
//
// A file that could not be read whole is never overwritten: whether it is no JSON, too large,
// not a regular file, or holds accounts or members that had to be dropped, the next save first renames
// it aside to "calendar-settings.damaged-<UTC time>.json" (DamagedFile), so the accounts it
// held stay on disk, and the identifiers of its unreadable accounts are kept for the token
// store's sweep of tokens without an account (CalendarSettings::accountsWithoutRecord).
// A read the system failed (EMFILE, EIO, EACCES...) says nothing about the file: it is not set
// aside, and saves are refused until a later load reads it.
//
// Goes through the given FileSystem; "local/" is created when missing and never followed
// through a symbolic link. One thread (the calendar center's).
#pragma once

#include "core/base/Timestamp.h"
#include "core/calendar/CalendarSettings.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

class CalendarSettingsFile {
public:
    using Path = std::filesystem::path;

    // Far above any real document; a larger file is damaged, not read.
    static constexpr std::uint64_t maximumBytes = 8 * 1024 * 1024;

    CalendarSettingsFile(FileSystem& files, Path libraryRoot);

    const Path& path() const { return path_; }

    // The settings in the file: the defaults when it is missing or cannot be read at all, what
    // could be read otherwise. `now` stands in for missing connection times.
    CalendarSettings load(Timestamp now);

    // Sets a damaged file aside (named with `now`), creates "local/" when missing, then
    // replaces the file atomically. On failure nothing is lost and the save may be retried.
    // Refused with the read's error while the last load failed to read an existing file.
    [[nodiscard]] std::expected<void, FileError> save(const CalendarSettings& settings, Timestamp now);

    // The loaded file could not be read whole and is still to be set aside.
    bool isDamaged() const { return damaged_; }
    // The last load found a file the system failed to read (not a damaged one).
    bool readFailed() const { return readFailure_.has_value(); }
    // Where the last damaged file was set aside, once it was.
    const std::optional<Path>& setAsidePath() const { return setAside_; }
    // The identifiers of accounts the loaded file held but that could not be read.
    const std::vector<std::string>& unreadableAccountIDs() const { return unreadableAccountIDs_; }

private:
    FileSystem& files_;
    Path libraryRoot_;
    Path path_;
    bool damaged_ = false;
    std::optional<FileError> readFailure_;
    std::optional<Path> setAside_;
    std::vector<std::string> unreadableAccountIDs_;
};

}  // namespace nolt
