// The error of the cloud handoff (envelopes through a synced folder), the one whose sentence
// the person sees: seven cases in a fixed order, each with its sentence (message()). Texts name
// what a Linux person has: the synced folder, this computer and the keyring. A plain value.
#pragma once

#include <string>

namespace nolt {

enum class CloudHandoffError {
    unavailable,     // no synced folder chosen, or no Secret Service to keep the key
    keyMissing,      // no cloud key with the id an envelope or receipt names
    accountChanged,  // another folder, or its identity file replaced, since it was confirmed
    tooLarge,        // an archive over the envelope's limit
    downloading,     // a file the sync tool has not finished bringing here (or just took away)
    invalidReceipt,  // a receipt or record file that does not verify
    conflict,        // another version of the capture is already in the inbox
};

std::string message(CloudHandoffError error);

}  // namespace nolt
