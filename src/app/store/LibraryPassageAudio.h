// Whether a passage's recording is saved, from the library: it is while the meeting still lists
// it, not removed, and its file is on disk where the library keeps it.
//
// Threads: main thread (it reads the store's repository and asks the file system).
#pragma once

#include "app/store/MeetingStore.h"
#include "app/store/SavedPassageAudio.h"
#include "core/files/FileSystem.h"

namespace nolt {

class LibraryPassageAudio final : public SavedPassageAudio {
public:
    // `store` and `files` must outlive the check.
    LibraryPassageAudio(const MeetingStore& store, FileSystem& files) : store_(store), files_(files) {}

    bool hasSavedAudio(const TranscriptSegment& passage, const Meeting& meeting) const override;

private:
    const MeetingStore& store_;
    FileSystem& files_;
};

}  // namespace nolt
