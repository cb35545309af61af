// Helpers shared by the library storage tests: a scratch library opened for writing through a
// fault-injecting file system, meetings to store, and reading a folder's entries.
#pragma once

#include "core/base/ManualClock.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "core/json/JSONWriter.h"
#include "core/model/Meeting.h"
#include "core/storage/MeetingRepository.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace nolt::test {

// A library folder in a scratch directory, with a repository opened for writing over it.
struct ScratchLibrary {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files{disk};
    MeetingRepository repository{folder.path(), files};

    ScratchLibrary() {
        const std::expected<void, StorageError> opened = repository.openForWriting();
        EXPECT_TRUE(opened) << opened.error().message();
    }

    std::filesystem::path meetingFolder(const UUID& id) const { return folder.path() / "meetings" / id.text(); }
    std::filesystem::path meetingFile(const UUID& id) const { return meetingFolder(id) / "meeting.json"; }
};

// A meeting created at a fixed time, with a title and a deterministic identifier.
inline Meeting sampleMeeting(std::string title = "Weekly sync", double createdAt = 800'000'000) {
    Meeting meeting{Timestamp(createdAt)};
    meeting.title = std::move(title);
    return meeting;
}

// The meeting's document as the library writes it.
inline std::string documentOf(const Meeting& meeting) {
    JSONWriter writer(JSONStyle::compact);
    meeting.toJSON(writer);
    return std::move(writer).finish().value();
}

// The names in `folder`, hidden ones included; empty when it does not exist.
inline std::set<std::string> entriesOf(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Every file below `folder` with its content, to show that nothing was changed.
inline std::map<std::string, std::string> snapshotOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        files[name] = entry.is_regular_file() && !entry.is_symlink() ? readFile(entry.path()) : "<not a file>";
    }
    return files;
}

}  // namespace nolt::test
