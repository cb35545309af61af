// A call that call detection sees running now: a call app (or a browser) using the microphone.
// A plain value.
#pragma once

#include <string>

#include "app/nudges/CallAppKind.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"

namespace nolt {

struct ActiveCall {
    UUID id;
    CallAppKind appKind = CallAppKind::zoom;
    // The program's identifier as call detection matched it.
    std::string bundleID;
    Timestamp startedAt;

    bool operator==(const ActiveCall&) const = default;
};

}  // namespace nolt
