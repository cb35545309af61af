// Small meetings and folders for the library service tests.
#pragma once

#include "core/diagnostics/DiagnosticMirror.h"
#include "core/files/Trash.h"
#include "core/model/Meeting.h"
#include "core/storage/FolderDirectory.h"

#include <cerrno>
#include <string>
#include <vector>

namespace nolt::test {

inline Meeting meetingTitled(std::string title, double createdAt = 0, std::vector<std::string> tags = {}) {
    Meeting meeting{Timestamp(createdAt)};
    meeting.title = std::move(title);
    meeting.setTags(tags);
    return meeting;
}

inline MeetingFolder folderNamed(std::string name, bool deleted = false) {
    MeetingFolder folder;
    folder.id = UUID::random();
    folder.name = std::move(name);
    if (deleted) folder.deletedAt = Timestamp(1);
    return folder;
}

// A Trash that refuses, for operations that must never need one.
struct RefusingTrash : Trash {
    std::expected<Path, FileError> moveToTrash(const Path& item) override {
        return std::unexpected(FileError::system(FileOperation::rename, EXDEV, item));
    }
};

// A diagnostic mirror that drops every line: the tests read the log's own file.
struct NoMirror : DiagnosticMirror {
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

}  // namespace nolt::test
