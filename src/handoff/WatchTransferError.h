// The refusals of the watch transfer and of the shared transfer routines (TransferDisk), each
// with its sentence. The bounded read refuses with invalidPacket whichever device the file
// came from. A plain value.
#pragma once

#include <string>

namespace nolt {

enum class WatchTransferError {
    invalidPacket,   // a file that the bounded read refuses, or a packet that fails its checks
    conflict,        // another file of the same name is already held for the capture
    missingFile,     // a pending capture lacks one of its files
    storageFull,     // the durable write could not create its temporary file
    invalidCapture,  // a folder with no existing ancestor
};

std::string message(WatchTransferError error);

}  // namespace nolt
