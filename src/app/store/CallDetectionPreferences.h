// This machine's call detection switches, stored inside the device settings under
// "callDetection": whether call detection runs at all, and the per-app switches that differ from
// each call app's on-by-default value, keyed by the app kind's stored text ("zoom", "teams",
// "faceTime", "slack", "webex", "browser", "discord").
//
// JSON: {"enabled": Boolean, "apps": {kind: Boolean}}. Reading never fails on the contents: a
// missing or unusable "enabled" reads as true, a missing or unusable "apps" as empty. A plain
// value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <functional>
#include <map>
#include <string>

namespace nolt {

struct CallDetectionPreferences {
    bool enabled = true;
    std::map<std::string, bool, std::less<>> apps;

    // Fails only when `element` is not an object.
    [[nodiscard]] static std::expected<CallDetectionPreferences, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const CallDetectionPreferences&) const = default;
};

}  // namespace nolt
