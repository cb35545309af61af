/*
 * Keeps a token set as JSON text in the KeyStore, under one service name with the account id as
 * key, and reads it back. Loading separates two outcomes: an absent or unreadable item is an empty
 * optional, while a keyring that fails is a CalendarError. Cleanup goes through the same
 * single-account removal.
 */
#include "app/calendar/CalendarTokenStore.h"

#include "core/base/BundleIdentifier.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"

namespace nolt {

std::string CalendarTokenStore::service() { return BundleIdentifier::followedBy(".calendar"); }

// A locked keyring passes on only its status code; other causes pass on only their sentence, under
// the kind unavailable.
CalendarError CalendarTokenStore::error(const KeyStoreError& cause) {
    if (cause.kind == KeyStoreError::Kind::locked) {
        return {.kind = CalendarError::Kind::keychainUnavailable, .status = cause.code};
    }
    return {.kind = CalendarError::Kind::unavailable, .message = cause.message()};
}

Task<std::expected<std::optional<OAuthTokenSet>, CalendarError>> CalendarTokenStore::load(std::string accountID) {
    std::expected<std::string, KeyStoreError> secret = co_await keys_.read(service(), std::move(accountID));
    if (!secret) {
        if (secret.error().kind == KeyStoreError::Kind::notFound) co_return std::optional<OAuthTokenSet>();
        co_return std::unexpected(error(secret.error()));
    }
    const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*secret);
    // Text that no longer parses counts as no sign-in instead of an error. The stored item is left
    // as it is, until a save or remove for the account.
    if (!document) co_return std::optional<OAuthTokenSet>();
    std::expected<OAuthTokenSet, JSONError> tokens = OAuthTokenSet::fromJSON(document->root());
    if (!tokens) co_return std::optional<OAuthTokenSet>();
    co_return std::optional<OAuthTokenSet>(std::move(*tokens));
}

Task<std::expected<void, CalendarError>> CalendarTokenStore::save(OAuthTokenSet tokens, std::string accountID) {
    JSONWriter writer;
    tokens.toJSON(writer);
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    if (!text)
        co_return std::unexpected(
            CalendarError{.message = "Nolt couldn't prepare the calendar sign-in for the keyring."});
    std::expected<void, KeyStoreError> written =
        co_await keys_.write(service(), std::move(accountID), std::move(*text), std::string(label));
    // Saving is what the person waits on: the keyring's own sentence says what to do.
    if (!written) co_return std::unexpected(CalendarError{.message = written.error().message()});
    co_return std::expected<void, CalendarError>();
}

Task<void> CalendarTokenStore::remove(std::string accountID) {
    [[maybe_unused]] std::expected<void, KeyStoreError> removed =
        co_await keys_.remove(service(), std::move(accountID));
}

Task<void> CalendarTokenStore::removeAllBut(std::set<std::string> known) {
    std::expected<std::vector<std::string>, KeyStoreError> stored = co_await keys_.list(service());
    // Without a list nothing is removed. With "a" and "b" stored and only "a" known, "b" alone
    // goes; an empty set removes each listed account.
    if (!stored) co_return;
    for (std::string& account : *stored) {
        if (known.contains(account)) continue;
        co_await remove(std::move(account));
    }
}

}  // namespace nolt
