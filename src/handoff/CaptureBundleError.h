// The capture bundle's own refusals. They carry no sentence for the person: callers report them
// in their own words. Compared by case and payload. A plain value.
#pragma once

#include "core/base/UUID.h"

#include <string>

namespace nolt {

struct CaptureBundleError {
    enum class Case {
        alreadyExists,            // the target bundle folder exists (create, unzip)
        invalidSegment,           // the bundle folder, "segments" or a segment is not a real folder or file
        missingSidecar,           // no "capture.json"
        nameDoesNotMatchSidecar,  // the folder name does not carry the sidecar's capture id
    };

    Case kind = Case::missingSidecar;
    UUID captureId;    // alreadyExists
    std::string name;  // invalidSegment: the offending entry's last path component

    bool operator==(const CaptureBundleError&) const = default;
};

}  // namespace nolt
