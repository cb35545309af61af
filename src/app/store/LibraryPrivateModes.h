// Making a library that older versions left readable by every local account (folders 0755,
// files 0644, as the umask gave) the owner's alone, once: when the store first opens the library,
// every folder below it with group or other bits becomes 0700 and every such file 0600. Links
// are never followed (what they name is not the library's), and the library folder itself is
// taken as the person gave it, a link included. "local/private-modes.json" records that it was
// done, so it runs once; a walk that could not finish is tried again at the next launch, and what
// the person opens up again afterwards stays as they set it.
//
// A stateless function, synchronous on the caller's thread (the store's loading worker).
#pragma once

#include "core/files/FileSystem.h"
#include "core/storage/MeetingRepository.h"

namespace nolt::LibraryPrivateModes {

// Tightens the library unless that was done before or the repository is not open for writing;
// the number of folders and files changed.
int tightenOnce(FileSystem& files, const MeetingRepository& repository);

}  // namespace nolt::LibraryPrivateModes
