// Whether updates work in this copy of the app, and why not. They work only when the update
// feed's address and the public key that signs it are set up (UpdateSettings): nothing is
// built in, so a copy without them never looks for updates. Plain value.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace nolt {

struct UpdateSettings;

struct UpdateAvailability {
    struct On {
        std::optional<std::string> feedOverride;
        bool operator==(const On&) const = default;
    };
    struct Off {
        std::string reason;
        bool operator==(const Off&) const = default;
    };
    std::variant<On, Off> state;

    static UpdateAvailability on() { return {On{}}; }
    static UpdateAvailability off(std::string reason) { return {Off{std::move(reason)}}; }
    // On when the feed address is an "https" URL with a host (or "http" to this computer's own
    // loopback address) and the public key is 32 bytes written as 64 hexadecimal digits.
    static UpdateAvailability of(const UpdateSettings& settings);

    bool isOn() const { return std::holds_alternative<On>(state); }
    // The reason while off; empty while on.
    std::string offReason() const;

    // True of every build: none carries a feed of its own.
    static constexpr std::string_view notSetUp =
        "Updates are off until ~/.config/Nolt names an update feed and its public signing key.";

    bool operator==(const UpdateAvailability&) const = default;
};

}  // namespace nolt
