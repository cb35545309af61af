// Why a capture sidecar (or a photo entry, or a recording title) was refused. Compared by case
// and payload. message() is the sentence shown to the person: three cases have their own, every
// other case says the metadata is invalid. `detail` keeps the reader's failure text of
// `unreadable` and the identifier of `unknownTimezone`, for diagnostics only. A plain value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nolt {

struct CaptureSidecarError {
    enum class Case {
        unsupportedSchemaVersion,
        unreadable,
        unknownTimezone,
        invalidPause,
        missingDeviceName,
        missingAppVersion,
        invalidRecordingTitle,
        endsBeforeStart,
        unsupportedAudio,
        invalidCalendarStamp,
        invalidHandoffRecord,
        invalidPhoto,
        photoCaptionsTooLarge,
    };

    Case kind = Case::unreadable;
    std::int64_t version = 0;  // unsupportedSchemaVersion
    std::size_t index = 0;     // invalidPause: position in the pause list, from 0
    std::string detail;        // unreadable: the reader's failure; unknownTimezone: the identifier

    static CaptureSidecarError of(Case kind) { return CaptureSidecarError{.kind = kind}; }

    std::string message() const;

    bool operator==(const CaptureSidecarError&) const = default;
};

}  // namespace nolt
