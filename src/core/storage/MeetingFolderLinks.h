// The meeting folders that neither the app nor the other readers of the library use, because a
// symbolic link would take them out of it: an entry of "meetings/" that is itself a link (the
// meeting's saves, recordings and a deletion's emptying would all land wherever it points), and
// one whose "meeting.json" or "meeting.backup.json" is a link that resolves outside the library
// (its content would be some other file). A document linked to another file of the library is
// read as before.
//
// A stateless function; any thread, through the given FileSystem.
#pragma once

#include "core/files/FileSystem.h"

#include <filesystem>

namespace nolt::MeetingFolderLinks {

// Whether the entry `folder` of the library `root`'s "meetings/" is refused as above. A missing
// entry, and a document link that cannot be resolved (read as a missing document), are not.
bool refused(FileSystem& files, const std::filesystem::path& root, const std::filesystem::path& folder);

}  // namespace nolt::MeetingFolderLinks
