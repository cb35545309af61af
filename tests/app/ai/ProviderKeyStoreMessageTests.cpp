// The sentence a person reads when the keyring refuses to save a provider's key.
#include <gtest/gtest.h>

#include "app/ai/ProviderKeyStore.h"

namespace nolt::test {
namespace {

TEST(ProviderKeyStoreSaveError, SaysWhatToDoAndNeverABareErrorNumber) {
    const ProviderKeyStore::SaveError failed{KeyStoreError{KeyStoreError::Kind::failed, "secret-error-quark", 19}};
    EXPECT_EQ(failed.message(),
              "Your keyring could not save the key. Unlock your keyring (or start it) and try again.");
    for (KeyStoreError::Kind kind : {KeyStoreError::Kind::locked, KeyStoreError::Kind::unavailable}) {
        const ProviderKeyStore::SaveError refused{KeyStoreError::of(kind)};
        EXPECT_EQ(refused.message(), KeyStoreError::of(kind).message());
    }
}

}  // namespace
}  // namespace nolt::test
