// What interrupted work leaves in a library folder, removed when the meeting store opens it: the
// hidden staging folders of meeting imports in "meetings/" (".nolt-import-*") that hold nothing
// to give back once InterruptedImports has looked at them, the hidden copies of interrupted attaches
// in each meeting's "attachments/" (".pending-*"; a meeting folder or an "attachments/" that is
// a link is never followed), and the hidden partial request files that
// a killed assistant server leaves in "local/requests" (".<ID>.partial") once they are more
// than a day old, so that a request being filed right now is never touched, and the hidden
// temporary files of killed saves (TemporarySibling.h, each a whole copy of its document: the
// import ledger's and the device's documents included) at the library's top, in "local/", beside
// the device-local states and in each meeting's folder, once they are older than the launch.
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

// A temporary file of a save last written this many seconds or less before the launch is kept:
// file systems keep coarse times (2 s on a FAT drive) and the kernel stamps files from a clock
// that lags the one the launch reads, so a save of this launch may carry an earlier time.
inline constexpr double saveTemporaryMargin = 60;

// Removes the leftovers of the library's own folders; failures leave the item for the next
// sweep. `now` is the launch's start. The number removed.
int sweep(FileSystem& files, const MeetingRepository& repository, Timestamp now);

// Removes the temporary files of killed saves in the meeting folder `folder`, whose names are
// `listed`, for a launch that started at `launched`. The number removed.
int sweepInterruptedSaves(FileSystem& files, const MeetingRepository& repository, const std::filesystem::path& folder,
                          const std::vector<std::string>& listed, Timestamp launched);

// Removes the hidden copies of interrupted attaches in the meeting folder `folder`, whose names
// are `listed`; the same rules. The number removed.
int sweepPendingAttachments(FileSystem& files, const std::filesystem::path& folder,
                            const std::vector<std::string>& listed);

}  // namespace nolt::LibraryLeftovers
