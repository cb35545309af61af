// KeyStore on the desktop's Secret Service (GNOME Keyring, KWallet, KeePassXC) through
// libsecret's synchronous calls, run one at a time on the store's own serial queue: a locked
// keyring may show an unlock prompt and block until the person answers, and neither the loop
// nor other work may wait for that. Items go into the default keyring under the schema named
// by the bundle identifier, with the attributes "service" and "account". There is no other
// place: without a Secret Service every operation fails with unavailable.
//
// Any loop may await its operations; the store must outlive them. Destroying the store
// finishes the calls already queued.
#pragma once

#include "core/base/SerialQueue.h"
#include "platform/keychain/KeyStore.h"

namespace nolt {

class SecretServiceKeyStore final : public KeyStore {
public:
    SecretServiceKeyStore();

    Task<std::expected<std::string, KeyStoreError>> read(std::string service, std::string account) override;
    using KeyStore::write;
    Task<std::expected<void, KeyStoreError>> write(std::string service, std::string account, std::string secret,
                                                   std::string label) override;
    Task<std::expected<std::vector<std::string>, KeyStoreError>> list(std::string service) override;
    Task<std::expected<void, KeyStoreError>> remove(std::string service, std::string account) override;

private:
    SerialQueue queue_;
};

}  // namespace nolt
