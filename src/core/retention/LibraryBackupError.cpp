/*
 * Turns an error value into the single sentence a person reads. The kind alone picks the sentence,
 * and the fields that belong to that kind fill it in, so a field set for another kind has no
 * effect. Nothing is stored or changed, and the text is built anew on each call.
 */
#include "core/retention/LibraryBackupError.h"

#include "core/text/ByteCountText.h"

namespace nolt {

std::string LibraryBackupError::description() const {
    switch (kind) {
        case Kind::busy:
        case Kind::io: return message;
        case Kind::newerFormat:
            return "This backup was made by a newer Nolt (backup format " + std::to_string(version) +
                   "). Update Nolt, then restore it.";
        case Kind::newerSchema:
            return "This backup was made by a newer Nolt (library schema " + std::to_string(version) +
                   "). Update Nolt, then restore it.";
        case Kind::unsafePath:
            return "The backup lists a file outside the library (" + path + "), so Nolt won't use it.";
        case Kind::missingFile: return "The backup is incomplete: " + path + " is missing.";
        case Kind::sizeMismatch: return "The backup is damaged: " + path + " has the wrong size.";
        case Kind::hashMismatch:
            return "The backup is damaged: " + path + " doesn't match its recorded SHA-256 checksum.";
        case Kind::diskFull:
            // Figures are shown when both are known, as after ensureSpace. A disk that fills up
            // during a write is classified without figures and gets the general sentence below.
            if (needed && available) {
                return "Not enough disk space: this needs " + ByteCountText::file(*needed) + " and " +
                       ByteCountText::file(*available) + " is free. Free some space or choose another drive.";
            }
            return "The disk is full. Free some space or choose another drive, then try again.";
        case Kind::permission: return "Nolt doesn't have permission to write " + path + ". Choose another location.";
        // The message is the sentence of the failure that led here, so it comes first and the
        // whereabouts of the previous library follow.
        case Kind::rollbackIncomplete:
            return message +
                   " Nolt couldn't move all of your previous library back. Nothing was deleted: what's missing is in "
                   "\u201C" +
                   previousLibrary.filename().string() + "\u201D (" + previousLibrary.string() + ").";
        case Kind::cancelled: return "Cancelled. Nothing was changed.";
        case Kind::destinationInsideLibrary:
            return "Choose a folder outside Nolt's library, such as Documents or an external drive.";
        case Kind::notABackup: return "This folder isn't a Nolt library backup (it has no Nolt backup manifest.json).";
        case Kind::destinationNotABackup:
            return "\u201C" + path +
                   "\u201D already exists and isn't a Nolt library backup, so Nolt won't replace it. Choose another "
                   "name.";
    }
    // Every enumerator returns above. Leaving out a default case lets the compiler warn when a new
    // kind has no sentence.
    return message;
}

}  // namespace nolt
