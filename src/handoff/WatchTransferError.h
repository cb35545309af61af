// The refusals of the shared transfer routines (TransferDisk), each with its sentence. The
// bounded read refuses with invalidPacket whichever device the file came from. A plain value.
#pragma once

#include <string>

namespace nolt {

enum class WatchTransferError {
    invalidPacket,   // a file that the bounded read refuses
    storageFull,     // the durable write could not create its temporary file
    invalidCapture,  // a folder with no existing ancestor
};

std::string message(WatchTransferError error);

}  // namespace nolt
