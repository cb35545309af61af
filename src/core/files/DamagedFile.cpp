/*
 * Builds a time-stamped sibling name and lets the rename itself find out whether it is free, so no
 * earlier existence check can go stale.
 */
#include "core/files/DamagedFile.h"

#include "core/base/CivilTime.h"

#include <cstdio>
#include <string>

namespace nolt::DamagedFile {

namespace {

// "20250305T140709Z", a file-name-safe UTC time.
std::string compactUTC(Timestamp time) {
    const CivilTime civil = civilTimeInUTC(time.unixMilliseconds());
    char text[32];
    // Resolves to whole seconds, so the same file set aside twice within one second meets a taken
    // name in setAside.
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", civil.year, civil.month, civil.day, civil.hour,
                  civil.minute, civil.second);
    return text;
}

}  // namespace

bool isDamage(const FileError& readFailure) { return readFailure.reason != FileErrorReason::system; }

[[nodiscard]] std::expected<std::filesystem::path, FileError> setAside(FileSystem& files,
                                                                       const std::filesystem::path& file,
                                                                       Timestamp now) {
    // stem() drops only the last extension: "a.tar.gz" becomes "a.tar.damaged-<time>.gz".
    const std::string base = file.stem().string() + ".damaged-" + compactUTC(now);
    const std::string extension = file.extension().string();
    // Ends on success or on an error other than a taken name; attempt 1 adds no number, attempt 2
    // adds "-2".
    for (int attempt = 1;; ++attempt) {
        const std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        std::filesystem::path aside = file.parent_path() / (name + extension);
        std::expected<void, FileError> moved = files.renameNoReplace(file, aside);
        if (moved) {
            return aside;
        }
        if (!moved.error().alreadyExists()) {
            return std::unexpected(std::move(moved.error()));
        }
    }
}

}  // namespace nolt::DamagedFile
