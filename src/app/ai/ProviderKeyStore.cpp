#include "app/ai/ProviderKeyStore.h"

#include "core/base/BundleIdentifier.h"
#include "core/text/Utf8.h"

namespace nolt {

std::string ProviderKeyStore::SaveError::message() const {
    // A locked or missing keyring has its own sentence, which says what to do. Any other refusal
    // is most often the same cause seen late; the error code is for the diagnostic log only.
    if (cause.kind == KeyStoreError::Kind::failed) {
        return "Your keyring could not save the key. Unlock your keyring (or start it) and try again.";
    }
    return cause.message();
}

std::string ProviderKeyStore::service() { return BundleIdentifier::followedBy(".ai"); }

Task<std::expected<std::string, KeyStoreError>> ProviderKeyStore::get(AIProvider provider) {
    auto read = co_await keys_.read(service(), std::string(provider.id()));
    if (!read) {
        if (read.error().kind == KeyStoreError::Kind::notFound) co_return std::string();
        co_return std::unexpected(read.error());
    }
    if (!Utf8::isValid(*read)) co_return std::string();
    co_return std::move(*read);
}

Task<std::expected<void, ProviderKeyStore::SaveError>> ProviderKeyStore::set(std::string key, AIProvider provider) {
    std::expected<void, KeyStoreError> outcome;
    if (key.empty()) {
        outcome = co_await keys_.remove(service(), std::string(provider.id()));
    } else {
        outcome = co_await keys_.write(service(), std::string(provider.id()), std::move(key));
    }
    if (!outcome) co_return std::unexpected(SaveError{outcome.error()});
    co_return std::expected<void, SaveError>{};
}

}  // namespace nolt
