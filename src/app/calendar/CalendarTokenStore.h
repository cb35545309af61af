// Each signed-in calendar account's tokens (OAuthTokenSet as JSON), one item per account in
// the desktop's keyring under the service "app.nolt.Nolt.calendar" and the account id. Nothing
// else keeps them: no settings file, no log, and no plain-file stand-in when the keyring is
// missing, locked or refuses: those are errors with the keyring's sentence.
//
// Any loop may await its operations; the KeyStore must outlive the store and its tasks.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/calendar/CalendarError.h"
#include "core/async/Task.h"
#include "core/calendar/OAuthTokenSet.h"
#include "platform/keychain/KeyStore.h"

#include <expected>

namespace nolt {

class CalendarTokenStore {
public:
    explicit CalendarTokenStore(KeyStore& keys) : keys_(keys) {}

    static std::string service();
    // What the keyring's own window shows for a sign-in.
    static constexpr std::string_view label = "Nolt calendar access";

    // None when nothing, or nothing readable as tokens, is stored for the account.
    Task<std::expected<std::optional<OAuthTokenSet>, CalendarError>> load(std::string accountID);
    Task<std::expected<void, CalendarError>> save(OAuthTokenSet tokens, std::string accountID);
    // Removing what is not there succeeds; a failure is not reported (the next save replaces it).
    Task<void> remove(std::string accountID);
    // Removes the sign-ins of accounts not in `known` (left behind by a settings file that was
    // lost or damaged), so that no token stays in the keyring with nothing to show for it.
    Task<void> removeAllBut(std::set<std::string> known);

    // The calendar error of a failed read: a locked keyring is keychainUnavailable (a refresh
    // tries again), a missing one its sentence.
    static CalendarError error(const KeyStoreError& cause);

private:
    KeyStore& keys_;
};

}  // namespace nolt
