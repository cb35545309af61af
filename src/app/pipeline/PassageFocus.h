// A request to the main window to bring a meeting, and a passage of it, into view; the window
// clears it once shown. A plain value.
#pragma once

#include <optional>

#include "core/base/UUID.h"

namespace nolt {

struct PassageFocus {
    UUID meetingID;
    std::optional<UUID> segmentID;
    bool showsEnhancedNote = false;

    bool operator==(const PassageFocus&) const = default;
};

}  // namespace nolt
