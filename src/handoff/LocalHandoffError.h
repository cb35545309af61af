// The one error of the local handoff (channel, transport, transfer files, manifest, receiver,
// client, pairing, pair keys): eleven cases in a fixed order that gives each its code (0 to 10),
// each with the sentence shown to the person. Only `keychain` carries a value, the Secret
// Service's status; its sentence is the same whatever the status. A plain value: any thread.
#pragma once

#include <cstdint>
#include <string>

namespace nolt {

class LocalHandoffError {
public:
    enum class Case : std::int32_t {
        keychain,           // the keyring refused or holds a damaged pair key
        invalidMessage,     // a handoff or archive that does not pass its checks
        conflict,           // another version of the capture is already here
        incomplete,         // recording files missing, or a recording that has not ended
        disconnected,       // the connection ended
        timeout,            // a wait ran out
        notPaired,          // no pair key the other side accepts
        storageFull,        // too little free space to store the recording safely
        codeMismatch,       // the pairing code typed differs from the one shown
        invitationExpired,  // the pairing invitation ran out
        segmentUnverified,  // a file whose digest differs from the manifest's
    };

    static const LocalHandoffError invalidMessage;
    static const LocalHandoffError conflict;
    static const LocalHandoffError incomplete;
    static const LocalHandoffError disconnected;
    static const LocalHandoffError timeout;
    static const LocalHandoffError notPaired;
    static const LocalHandoffError storageFull;
    static const LocalHandoffError codeMismatch;
    static const LocalHandoffError invitationExpired;
    static const LocalHandoffError segmentUnverified;
    static constexpr LocalHandoffError keychain(std::int32_t status) {
        return LocalHandoffError(Case::keychain, status);
    }

    constexpr Case kind() const { return case_; }
    // The case's position in the list above: its code where the error is reported by number.
    constexpr std::int32_t code() const { return static_cast<std::int32_t>(case_); }
    // The keyring's status for `keychain`, 0 for every other case.
    constexpr std::int32_t status() const { return status_; }

    friend constexpr bool operator==(const LocalHandoffError&, const LocalHandoffError&) = default;

private:
    constexpr explicit LocalHandoffError(Case kind, std::int32_t status = 0) : case_(kind), status_(status) {}
    Case case_;
    std::int32_t status_;
};

inline constexpr LocalHandoffError LocalHandoffError::invalidMessage{Case::invalidMessage};
inline constexpr LocalHandoffError LocalHandoffError::conflict{Case::conflict};
inline constexpr LocalHandoffError LocalHandoffError::incomplete{Case::incomplete};
inline constexpr LocalHandoffError LocalHandoffError::disconnected{Case::disconnected};
inline constexpr LocalHandoffError LocalHandoffError::timeout{Case::timeout};
inline constexpr LocalHandoffError LocalHandoffError::notPaired{Case::notPaired};
inline constexpr LocalHandoffError LocalHandoffError::storageFull{Case::storageFull};
inline constexpr LocalHandoffError LocalHandoffError::codeMismatch{Case::codeMismatch};
inline constexpr LocalHandoffError LocalHandoffError::invitationExpired{Case::invitationExpired};
inline constexpr LocalHandoffError LocalHandoffError::segmentUnverified{Case::segmentUnverified};

std::string message(LocalHandoffError error);

}  // namespace nolt
