// Setting a damaged file aside before its place is written again, so that what could not be
// read is never overwritten: "<stem>.damaged-<UTC time><extension>" beside it
// ("calendar-settings.damaged-20250305T140709Z.json"), with "-2", "-3"... added when that name
// is taken. Never replaces an existing file. Any thread; goes through the given FileSystem.
#pragma once

#include "core/base/Timestamp.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"

#include <expected>
#include <filesystem>

namespace nolt::DamagedFile {

// Whether a failed read of a document shows the document itself to be damaged: Nolt refused
// what it found (too large, not a regular file, a link). A failure of the system (EMFILE, EIO,
// EACCES, EINTR...) says nothing about the bytes, so the document must be neither set aside nor
// replaced by what a caller made without it.
bool isDamage(const FileError& readFailure);

// Renames `file` aside and returns its new path; the rename's failure otherwise.
[[nodiscard]] std::expected<std::filesystem::path, FileError> setAside(FileSystem& files,
                                                                       const std::filesystem::path& file,
                                                                       Timestamp now);

}  // namespace nolt::DamagedFile
