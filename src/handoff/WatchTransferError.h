// The refusals of the watch transfer and of the shared transfer routines (TransferDisk), each
// with its sentence. The bounded read refuses with invalidPacket whichever device the file
// came from. A plain value.
#pragma once

#include <string>

namespace nolt {

enum class WatchTransferError {
    invalidPacket,   // a file that the bounded read refuses, or a packet that fails its checks
    conflict,        // another file or manifest is already held under the same name
    missingFile,     // a published capture that a repeated packet asks about is gone
    storageFull,     // too little space on the watch's side to save the recording
    invalidCapture,  // a bundle or state that the transfer cannot carry, or a folder with no existing ancestor
};

std::string message(WatchTransferError error);

}  // namespace nolt
