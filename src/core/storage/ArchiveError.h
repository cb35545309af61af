// Why a meeting bundle could not be exported or imported: a case of the bundle rules with the
// sentence shown to the person (prefixed by the caller's own words), the files layer's error
// of the step that failed, or a record that could not be written as JSON. Cases compare equal by case and name. A plain
// value.
#pragma once

#include "core/files/FileError.h"
#include "core/json/JSONError.h"

#include <optional>
#include <string>

namespace nolt::MeetingArchive {

struct ArchiveError {
    enum class Code {
        missingAudio,       // name: the recording's file name
        missingAttachment,  // name: the attachment's display name
        destinationExists,
        unsupportedFormat,
        unsafePath,
        duplicateAudioName,
        fileSystem,  // see `fileError`
        encoding,    // the manifest or the meeting could not be written as JSON
    };

    Code code = Code::unsupportedFormat;
    std::string name;
    std::optional<FileError> fileError;
    std::optional<JSONError> encodingError;

    static ArchiveError of(Code code) { return ArchiveError{.code = code}; }
    static ArchiveError named(Code code, std::string name) {
        return ArchiveError{.code = code, .name = std::move(name)};
    }
    static ArchiveError file(FileError error) { return ArchiveError{.code = Code::fileSystem, .fileError = error}; }
    static ArchiveError encoding(JSONError error) {
        return ArchiveError{.code = Code::encoding, .encodingError = std::move(error)};
    }

    std::string message() const;

    bool operator==(const ArchiveError&) const = default;
};

}  // namespace nolt::MeetingArchive
