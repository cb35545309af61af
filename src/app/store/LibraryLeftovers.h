// What interrupted work leaves in a library folder, removed when the meeting store opens it: the
// hidden staging folders of meeting imports in "meetings/" (".nolt-import-*") that hold nothing
// to give back once InterruptedImports has looked at them, the hidden copies of interrupted attaches
// in each meeting's "attachments/" (".pending-*"; a meeting folder or an "attachments/" that is
// a link is never followed), and the hidden partial request files that
// a killed assistant server leaves in "local/requests" (".<ID>.partial") once they are more
// than a day old, so that a request being filed right now is never touched, and the temporary
// file of a write of the import ledger that a kill cut off.
//
// The store sweeps only when it first opens the library, before anything in the app can import or
// attach: the library's own folders first, then each meeting's "attachments/" as the meeting is
// read, from the listing of its folder that the launch reads anyway, so that a library of ten
// thousand meetings pays no look of its own into each folder.
// Stateless functions, synchronous on the caller's thread (the store's loading worker, or the
// reader that read the meeting).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/files/FileSystem.h"
#include "core/storage/MeetingRepository.h"

namespace nolt::LibraryLeftovers {

// A partial request file older than this many seconds is a leftover.
inline constexpr double partialRequestAge = 24 * 60 * 60;

// Removes the leftovers of the library's own folders; failures leave the item for the next
// sweep. The number removed.
int sweep(FileSystem& files, const MeetingRepository& repository, Timestamp now);

// Removes the hidden copies of interrupted attaches in the meeting folder `folder`, whose names
// are `listed`; the same rules. The number removed.
int sweepPendingAttachments(FileSystem& files, const std::filesystem::path& folder,
                            const std::vector<std::string>& listed);

}  // namespace nolt::LibraryLeftovers
