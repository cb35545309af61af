// The one way tests put meeting documents into a library folder: write() saves a Meeting as the
// app does (the library's own encoding, the file replaced atomically in meetings/<ID>/), and
// writeRaw() puts given bytes in the same place for documents the writer would never make
// (damaged, of an older or newer version, hand-made). Either way the file is a new one renamed
// over the old, so its identity changes with every write as with the app's saves.
//
// Header-only, for test programs that link the core. A value holding the library folder;
// failures throw, ending the test.
#pragma once

#include "core/base/UUID.h"
#include "core/files/PosixFileSystem.h"
#include "core/model/Meeting.h"
#include "core/storage/DocumentCoding.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace nolt::test {

class MeetingFileWriter {
public:
    explicit MeetingFileWriter(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path meetingFolder(const UUID& id) const { return root_ / "meetings" / id.text(); }
    std::filesystem::path meetingFile(const UUID& id) const { return meetingFolder(id) / "meeting.json"; }

    // The meeting's document as the library writes it.
    static std::string documentOf(const Meeting& meeting) {
        std::expected<std::string, StorageError> bytes = DocumentCoding::encoded(meeting);
        if (!bytes) throw std::runtime_error(bytes.error().message());
        return std::move(*bytes);
    }

    void write(const Meeting& meeting) const { writeRaw(meeting.id, documentOf(meeting)); }

    // `bytes` as the file `name` ("meeting.json", "meeting.backup.json", ...) of the folder of
    // `id`, which is made when missing.
    void writeRaw(const UUID& id, std::string_view bytes, std::string_view name = "meeting.json") const {
        PosixFileSystem files;
        const std::filesystem::path folder = meetingFolder(id);
        if (auto made = files.createFolder(folder, 0755); !made) throw std::runtime_error(made.error().message());
        if (auto written = files.replaceAtomically(folder / name, bytes); !written) {
            throw std::runtime_error(written.error().message());
        }
    }

private:
    std::filesystem::path root_;
};

}  // namespace nolt::test
