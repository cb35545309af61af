// The pair of the current default input and default output, each with its id and name, as the
// sound server's subscription keeps it (AudioSystem::route(): a cached read under the system's
// lock that never waits for the server, so any thread may take a snapshot, the UI's included).
// AudioRouteIdentity is its stored, comparable form (the two ids); routeAdvice is the one
// sentence shown under the route. Plain values: any thread.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "app/capture/AudioRouteIdentity.h"
#include "platform/audio/AudioSystem.h"

namespace nolt {

struct AudioRouteSnapshot {
    struct Device {
        std::string uid;  // never empty
        std::string name;

        bool operator==(const Device&) const = default;
    };

    std::optional<Device> input;
    std::optional<Device> output;
    // The sound server's name and version, as AudioRoute has it.
    std::string server;

    static AudioRouteSnapshot current(const AudioSystem& system);
    // A device without an id is no device; one without a name is "Unknown device".
    static AudioRouteSnapshot of(const AudioRoute& route);

    // None unless both devices are known.
    std::optional<AudioRouteIdentity> identity() const;
    std::string routeAdvice() const;

    bool operator==(const AudioRouteSnapshot&) const = default;
};

}  // namespace nolt
