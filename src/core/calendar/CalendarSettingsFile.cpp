/*
 * Loads and saves the settings document, with load leaving behind what save needs to know about
 * the file. Damage or lost content makes the next save move the old file aside first, while a read
 * failure of another kind makes every save fail until a later load clears it. So load comes before
 * save.
 */
#include "core/calendar/CalendarSettingsFile.h"

#include "core/files/DamagedFile.h"

#include <cerrno>

namespace nolt {

// path_ is built from the member because the parameter has been moved from; libraryRoot_ must stay
// declared before path_.
CalendarSettingsFile::CalendarSettingsFile(FileSystem& files, Path libraryRoot)
    : files_(files), libraryRoot_(std::move(libraryRoot)),
      path_(libraryRoot_ / "local" / std::string(CalendarSettings::fileName)) {}

CalendarSettings CalendarSettingsFile::load(Timestamp now) {
    damaged_ = false;
    readFailure_.reset();
    unreadableAccountIDs_.clear();
    std::expected<std::string, FileError> bytes = files_.readFile(path_, maximumBytes);
    if (!bytes) {
        // A missing file is the normal first start: defaults, with neither damage nor failure
        // noted.
        if (bytes.error().notFound()) return CalendarSettings();
        if (DamagedFile::isDamage(bytes.error())) {
            damaged_ = true;
        } else {
            readFailure_ = std::move(bytes.error());
        }
        return CalendarSettings();
    }
    std::expected<CalendarSettings::Reading, JSONError> reading = CalendarSettings::read(*bytes, now);
    if (!reading) {
        damaged_ = true;
        return CalendarSettings();
    }
    damaged_ = reading->lostContent;
    unreadableAccountIDs_ = std::move(reading->unreadableAccountIDs);
    return std::move(reading->settings);
}

std::expected<void, FileError> CalendarSettingsFile::save(const CalendarSettings& settings, Timestamp now) {
    // Encoded before anything on disk is touched, so settings that cannot be written leave the old
    // file in place.
    std::expected<std::string, JSONError> text = settings.encoded();
    if (!text) {
        return std::unexpected(FileError::system(FileOperation::write, EINVAL, path_));
    }
    // These settings were made without the file's accounts: writing them would drop those.
    if (readFailure_) {
        return std::unexpected(*readFailure_);
    }
    if (damaged_ && files_.exists(path_)) {
        std::expected<Path, FileError> aside = DamagedFile::setAside(files_, path_, now);
        if (!aside) {
            return std::unexpected(std::move(aside.error()));
        }
        setAside_ = std::move(*aside);
    }
    // The old file is out of the way by now, so a retry after a failure below does not set
    // anything aside again.
    damaged_ = false;
    if (std::expected<void, FileError> made =
            files_.createFolderDurably(path_.parent_path(), FileModes::privateFolder, libraryRoot_);
        !made) {
        return made;
    }
    return files_.replaceAtomically(path_, *text);
}

}  // namespace nolt
