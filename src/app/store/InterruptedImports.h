// What a killed import leaves in a library folder, given back when the library first opens:
// a staging folder of "meetings/" (MeetingRepository::importStagingFolder) that holds its
// meeting's document is moved in as the meeting it was about to become; one that holds only
// complete recordings, and a meeting folder that holds recordings but no meeting (what an older
// import left), become a meeting of those recordings, named in a notice. A meeting folder that
// holds nothing at all is removed, and so is a copy that an import adding recordings to a
// meeting was writing into its folder; a complete recording of such an import that the meeting
// does not list is added to it, named in a notice, never left unseen; the staging folders that remain are the sweep's
// (LibraryLeftovers).
// Stateless functions, synchronous on the caller's thread (the store's loading worker).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/files/FileSystem.h"
#include "core/model/Meeting.h"
#include "core/storage/MeetingRepository.h"

namespace nolt::InterruptedImports {

// The title of a meeting made of the recordings an interrupted import left.
inline constexpr std::string_view recoveredTitle = "Recovered import";

// Before the meetings are read: finishes or gives back the staged imports. The notices, one
// per meeting.
std::vector<std::string> finishStaged(FileSystem& files, const MeetingRepository& repository, Timestamp now);

// Removes the copies of recordings that a killed import was writing into the meeting folder
// `folder` (whose names are `listed`): hidden, never complete. The number removed.
int removePartialRecordings(FileSystem& files, const std::filesystem::path& folder,
                            const std::vector<std::string>& listed);

// Adds to `meeting` the complete recordings of an import in its folder `folder` (whose names
// are `listed`) that it does not list: an import adding them was killed between naming them and
// saving the meeting. The number added, each without a start of its own, as an added recording.
int takeInUnlisted(FileSystem& files, Meeting& meeting, const std::filesystem::path& folder,
                   const std::vector<std::string>& listed);

// After the meetings are read: the folders of "meetings/" named `folders` that held no meeting
// (MeetingRepository::Library::foldersWithoutMeeting). The meetings made, to be listed, with a
// notice each in `notices`.
std::vector<std::shared_ptr<Meeting>> recoverFolders(FileSystem& files, const MeetingRepository& repository,
                                                     const std::vector<std::string>& folders, Timestamp now,
                                                     std::vector<std::string>& notices);

}  // namespace nolt::InterruptedImports
