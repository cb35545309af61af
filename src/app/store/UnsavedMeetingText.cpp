/*
 * Sorts a failed save by its system error number first and by the storage error's kind only when
 * the number decides nothing, then words a sentence for the result.
 */
#include "app/store/UnsavedMeetingText.h"

#include <cerrno>

namespace nolt::UnsavedMeetingText {

Cause cause(const StorageError& error) {
    // 0 stands for no error number and matches none of the tests below.
    const int number = error.fileError ? error.fileError->errorNumber : 0;
    if (number == ENOSPC || number == EDQUOT) return Cause::full;
    if (number == EACCES || number == EPERM || number == EROFS) return Cause::denied;
    return error.kind == StorageError::Kind::file ? Cause::file : Cause::document;
}

std::string sentence(const StorageError& error) {
    switch (cause(error)) {
        case Cause::full: return "Not saved \u2014 the disk is full. Nolt will try again.";
        case Cause::denied: return "Not saved \u2014 Nolt may not write to the library folder. Nolt will try again.";
        // This sentence makes no promise to try again, since a later try does not get past a
        // document left alone on purpose.
        case Cause::document: return "Not saved \u2014 " + error.message();
        case Cause::file: break;
    }
    return "Not saved \u2014 " + error.message() + " Nolt will try again.";
}

}  // namespace nolt::UnsavedMeetingText
