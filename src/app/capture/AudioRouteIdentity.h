// The stored, comparable form of an audio route: the ids of its default input and output
// devices, names left out. A route has one only when both devices are present, so a device
// that appears or goes away changes it while a renamed device does not. Kept with a passed
// audio check. A plain value with JSON coding: {"inputUID": …, "outputUID": …}, both required.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "platform/audio/AudioRoute.h"

namespace nolt {

struct AudioRouteIdentity {
    std::string inputUID;
    std::string outputUID;

    // The identity of `route`; none when its input or its output has no id.
    static std::optional<AudioRouteIdentity> of(const AudioRoute& route);
    // The identity of a route that may itself be absent.
    static std::optional<AudioRouteIdentity> of(const std::optional<AudioRoute>& route);

    [[nodiscard]] static std::expected<AudioRouteIdentity, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const AudioRouteIdentity&) const = default;
};

}  // namespace nolt
