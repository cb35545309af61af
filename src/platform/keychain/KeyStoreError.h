// Why the key store could not do what was asked. The cases a person can act on are apart: a
// locked keyring (unlock it), no keyring service at all (start one: Nolt never falls back to a
// plain file), no saved item. Each has one sentence for the person (message()); the case name
// and the underlying error's domain and code are for diagnostic events, never the secret.
//
// A plain value.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

struct KeyStoreError {
    enum class Kind {
        locked,       // the keyring holding the item (or the default one) is locked
        unavailable,  // no Secret Service answers on the session bus, or there is no session bus
        notFound,     // read(): no item for that service and account
        failed,       // anything else the keyring reported
    };

    Kind kind = Kind::failed;
    // The keyring library's error domain and code, for failed (and for diagnostics).
    std::string domain;
    int code = 0;

    static KeyStoreError of(Kind kind) { return KeyStoreError{kind, {}, 0}; }

    std::string message() const;
    std::string_view caseName() const;

    bool operator==(const KeyStoreError&) const = default;
};

}  // namespace nolt
