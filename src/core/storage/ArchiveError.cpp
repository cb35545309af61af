/*
 * Turns an error's code into one sentence for the person, filling in the name or the underlying
 * error's own message where that case carries one.
 */
#include "core/storage/ArchiveError.h"

#include <fmt/format.h>

namespace nolt::MeetingArchive {

std::string ArchiveError::message() const {
    // Each listed code returns inside the switch, so the sentence after it serves only a value
    // outside the enumeration.
    switch (code) {
        case Code::missingAudio:
            return fmt::format("A saved recording is missing or empty: {}. The bundle was not completed.", name);
        case Code::missingAttachment:
            return fmt::format("A meeting attachment is missing or changed: {}. The bundle was not completed.", name);
        case Code::destinationExists: return "A meeting bundle already exists at that location. Choose another name.";
        case Code::unsupportedFormat: return "This is not a supported Nolt meeting bundle.";
        case Code::unsafePath: return "A meeting file path is unsafe. The bundle was not completed.";
        case Code::duplicateAudioName:
            return "Two recordings have the same file name. Nothing was exported or imported.";
        // The code can be set without a file error, so the optional is tested before use.
        case Code::fileSystem: return fileError ? fileError->message() : "Nolt could not use a file of the bundle.";
        case Code::encoding:
            return fmt::format("Nolt could not write the meeting record. {}",
                               encodingError ? encodingError->message() : std::string());
    }
    return "Nolt could not use the meeting bundle.";
}

}  // namespace nolt::MeetingArchive
