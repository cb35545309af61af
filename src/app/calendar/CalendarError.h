// Why a calendar operation failed, with the sentence the person reads for it: the notice of a
// failed connection and an account's problem line. `cancelled` is the person's own choice and
// is never shown. A plain value: any thread.
#pragma once

#include <cstdint>
#include <string>

namespace nolt {

struct CalendarError {
    enum class Kind {
        // A calendar service answered with a status outside 200-299 (in `status`).
        http,
        // A ready-made sentence (in `message`).
        unavailable,
        // The keyring could not be read (its status in `status`).
        keychainUnavailable,
        // No usable sign-in: the account must be connected again.
        needsReconnect,
        // The calendars on this computer cannot be read.
        accessNotGranted,
        // The calendar service could not be reached.
        offline,
        cancelled,
    };

    Kind kind = Kind::unavailable;
    std::int32_t status = 0;
    std::string message;

    static CalendarError of(Kind kind) { return {.kind = kind}; }

    // The person's sentence.
    std::string description() const;
    // The account must be connected again before it is read.
    bool needsReconnect() const { return kind == Kind::needsReconnect || kind == Kind::accessNotGranted; }

    bool operator==(const CalendarError&) const = default;
};

}  // namespace nolt
