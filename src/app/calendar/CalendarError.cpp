/*
 * Chooses the sentence shown for a failure from its kind, refined by the status for service and
 * keyring failures.
 */
#include "app/calendar/CalendarError.h"

namespace nolt {

std::string CalendarError::description() const {
    switch (kind) {
        case Kind::http:
            // 429 and 403 are tested before the general sentence, which quotes any other status:
            // 500 ends in "(HTTP 500)".
            if (status == 429) return "The calendar service asked Nolt to slow down. It will try again shortly.";
            if (status == 403)
                return "The calendar service refused access (403). Your organization may need to approve Nolt.";
            return "The calendar service returned an error (HTTP " + std::to_string(status) + ").";
        case Kind::unavailable: return message;
        case Kind::keychainUnavailable:
            // A status of 0 means none is known, so the parenthesis is dropped; 5 would add "
            // (status 5)".
            return "Nolt couldn't read its calendar sign-in from the keyring" +
                   (status != 0 ? " (status " + std::to_string(status) + ")" : std::string()) +
                   ". This usually clears once your keyring is unlocked; Nolt will try again.";
        case Kind::needsReconnect: return "Nolt can no longer read this calendar. Connect it again.";
        case Kind::accessNotGranted:
            return "Nolt can't read your calendar folder. Check that it still exists and that you may open it, then "
                   "connect again.";
        case Kind::offline: return "Nolt couldn't reach the calendar service. Your computer may be offline.";
        // Empty, so a caller that shows descriptions has to leave this kind out itself.
        case Kind::cancelled: return "";
    }
    return message;
}

}  // namespace nolt
