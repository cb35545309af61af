/*
 * Maps an error's kind to the sentence shown to the person and to a short name for diagnostics;
 * domain and code appear in neither.
 */
#include "platform/keychain/KeyStoreError.h"

namespace nolt {

std::string KeyStoreError::message() const {
    switch (kind) {
        case Kind::locked:
            return "Your keyring is locked, so Nolt can't use the keys saved in it. Unlock it in Passwords and Keys "
                   "(or sign in to your desktop again), then try again.";
        case Kind::unavailable:
            return "Nolt couldn't reach your desktop's keyring, so it can't keep keys. Start the keyring (GNOME "
                   "Keyring or KWallet), then try again; Nolt never saves keys in a plain file.";
        case Kind::notFound: return "No key is saved in your keyring for this.";
        case Kind::failed:
            return "Your keyring couldn't complete the request. Check it in Passwords and Keys, then try again.";
    }
    // The switch has no default label, so a compiler can warn when a new Kind is not handled; this
    // line covers a value outside the enumerators.
    return "Your keyring couldn't complete the request.";
}

std::string_view KeyStoreError::caseName() const {
    switch (kind) {
        case Kind::locked: return "locked";
        case Kind::unavailable: return "unavailable";
        case Kind::notFound: return "notFound";
        case Kind::failed: return "failed";
    }
    // A value outside the enumerators is named like Kind::failed.
    return "failed";
}

}  // namespace nolt
