/*
 * Turns an error case into its sentence and its log number through two parallel switches. Neither
 * has a default branch, so a compiler that warns about unhandled enumerators points at both when a
 * case is added.
 */
#include "core/calendar/OAuthError.h"

namespace nolt {

std::string OAuthError::errorDescription() const {
    switch (kind) {
        case Case::missingScopes:
            return "Nolt needs permission to see your events. Connect again and leave \u201CSee events\u201D checked.";
        // The service's own value wins over the status: "invalid_client" is shown as it is, while
        // status 503 without a value reads "HTTP 503".
        case Case::server:
            return "The calendar service returned an error (" +
                   (serverCode ? *serverCode : "HTTP " + std::to_string(status)) + ").";
        case Case::notConfigured: return "This build of Nolt isn't set up to connect to that calendar yet.";
        case Case::cancelled: return "Connecting was cancelled.";
        case Case::timedOut: return "Nolt didn't hear back from the browser. Try connecting again.";
        case Case::stateMismatch:
            return "The sign-in response didn't match this request, so Nolt ignored it. Try again.";
        case Case::accessDenied: return "Access wasn't granted, so nothing was connected.";
        case Case::missingCode: return "The sign-in page didn't return an authorization code. Try again.";
        case Case::invalidGrant: return "Access to this calendar has ended. Connect it again.";
        case Case::invalidResponse: return "The calendar service sent a response Nolt couldn't read.";
    }
    // Reached only if `kind` holds a value outside the enumerators.
    return {};
}

// These numbers go to the log, so changing one alters the meaning of entries already written.
int OAuthError::code() const {
    switch (kind) {
        case Case::missingScopes: return 8;
        // Status 503 gives 1503; the offset keeps HTTP statuses apart from the single-digit
        // numbers of the other cases.
        case Case::server: return 1000 + status;
        case Case::notConfigured: return 1;
        case Case::cancelled: return 2;
        case Case::timedOut: return 3;
        case Case::stateMismatch: return 4;
        case Case::accessDenied: return 5;
        case Case::missingCode: return 6;
        case Case::invalidGrant: return 7;
        case Case::invalidResponse: return 9;
    }
    return 0;
}

}  // namespace nolt
