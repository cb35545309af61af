#include "app/store/UnsavedMeetingText.h"

#include <cerrno>

namespace nolt::UnsavedMeetingText {

std::string sentence(const StorageError& error) {
    const int number = error.fileError ? error.fileError->errorNumber : 0;
    if (number == ENOSPC || number == EDQUOT) return "Not saved \u2014 the disk is full. Nolt will try again.";
    if (number == EACCES || number == EPERM || number == EROFS) {
        return "Not saved \u2014 Nolt may not write to the library folder. Nolt will try again.";
    }
    // A document left alone on purpose (newer or damaged) is not written by trying again.
    if (error.kind != StorageError::Kind::file) return "Not saved \u2014 " + error.message();
    return "Not saved \u2014 " + error.message() + " Nolt will try again.";
}

}  // namespace nolt::UnsavedMeetingText
