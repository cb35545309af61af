/*
 * Turns a handoff failure into the sentence a person reads. handoffMessage visits the HandoffError
 * variant: error types that only name a case go on to one of the message overloads, others supply
 * text of their own, and a few get one fixed sentence. refuse in LocalCaptureClient.cpp sends the
 * result to the peer, so these sentences can also cross the channel.
 */
#include "handoff/HandoffError.h"

#include "core/base/Overloaded.h"

namespace nolt {

// Only kind() picks the sentence, so nothing else the error may hold shows up in it. The switch
// has no default, which lets a compiler that checks enum switches point out a new case without a
// sentence.
std::string message(LocalHandoffError error) {
    using Case = LocalHandoffError::Case;
    switch (error.kind()) {
        case Case::keychain:
            return "Nolt could not access its device key in the keyring. Unlock the keyring and try again.";
        case Case::invalidMessage: return "This handoff could not be verified. The recorder keeps its copy.";
        case Case::conflict: return "A different version of this recording is already on this computer.";
        case Case::incomplete: return "Some recording files have not arrived. Try sending again.";
        case Case::disconnected: return "The connection ended. Keep both apps open and try again.";
        case Case::timeout: return "The computer did not respond. Keep both apps open and try again.";
        case Case::notPaired: return "Pair this recorder with the computer before sending.";
        case Case::storageFull: return "There is not enough space to safely save this recording.";
        case Case::codeMismatch: return "The code did not match. Check the six digits on your computer and try again.";
        case Case::invitationExpired: return "Pairing expired on the computer. Start a new pairing there.";
        // readChecked in LocalCaptureClient.cpp reports this when a file no longer matches its
        // descriptor, in place of WatchTransferError::invalidPacket, whose sentence speaks of a
        // Watch.
        case Case::segmentUnverified:
            return "The recording could not be verified after transfer. The recorder keeps its copy.";
    }
    // Reached only when kind() holds a value that no case names. The caller then gets an empty
    // string rather than running off the end of the function, which would be undefined.
    return {};
}

std::string message(WatchTransferError error) {
    switch (error) {
        case WatchTransferError::invalidPacket:
            return "The Watch transfer could not be verified. The Watch keeps its copy.";
        case WatchTransferError::conflict: return "A different file already exists for this watch recording.";
        case WatchTransferError::missingFile: return "A pending watch recording is missing a file.";
        case WatchTransferError::storageFull: return "There is not enough space to safely save the watch recording.";
        case WatchTransferError::invalidCapture: return "This recording cannot be transferred from the Watch.";
    }
    return {};
}

std::string message(CloudHandoffError error) {
    switch (error) {
        case CloudHandoffError::unavailable:
            return "Cloud handoff is unavailable. Choose a synced folder and unlock the keyring, or send locally.";
        case CloudHandoffError::keyMissing:
            return "The recording key has not reached this device. Connect the recorder to this computer on the local "
                   "network while cloud handoff is on, or send locally.";
        case CloudHandoffError::accountChanged:
            return "Your synced folder changed. Turn cloud handoff off and on again to confirm the new folder. "
                   "Recordings queued for the old folder stay on this device.";
        case CloudHandoffError::tooLarge:
            return "This recording is too large for cloud handoff. Send it locally or use Share.";
        case CloudHandoffError::downloading: return "Waiting for the synced folder to finish downloading.";
        case CloudHandoffError::invalidReceipt:
            return "The computer's delivery receipt could not be verified. Your recording is kept.";
        case CloudHandoffError::conflict:
            return "Another version of this recording is already in cloud handoff. Your recording is kept.";
    }
    return {};
}

// std::visit needs a callable for each alternative, and there is no catch-all lambda here. A new
// alternative therefore fails to compile until it gets a lambda, unless it converts to a type
// already listed.
std::string handoffMessage(const HandoffError& error) {
    // std::visit also needs one common return type. The lambdas that return a literal spell out
    // std::string, since they would otherwise deduce const char* and not match the rest.
    return std::visit(
        Overloaded{
            [](const CaptureBundleError&) -> std::string {
                return "This recorder capture could not be read. The recorder keeps its copy.";
            },
            [](const CaptureSidecarError& e) { return e.message(); },
            [](LocalHandoffError e) { return message(e); },
            [](WatchTransferError e) { return message(e); },
            [](RecorderCheckpointError) -> std::string { return "The recording's checkpoint is not valid."; },
            [](const FileError& e) { return e.message(); },
            [](const JSONError& e) { return e.message(); },
            [](const ZipError& e) { return "The capture archive could not be read: " + e.description; },
            [](const NetworkError& e) { return e.message(); },
            [](const LocalRemoteError& e) { return e.message; },
            [](CloudHandoffError e) { return message(e); },
            [](const HandoffEnvelopeError&) -> std::string {
                // Which envelope check failed is dropped: the reader gets the same words as for a
                // CaptureBundleError.
                return "This recorder capture could not be read. The recorder keeps its copy.";
            },
        },
        error);
}

}  // namespace nolt
