// The one place that decides which documents and images may become a meeting's materials and
// how their files are stored: add() copies an accepted file into the meeting's "attachments/"
// folder under a fresh name and gives the record that describes it; validatedSize() and
// safeRelativePath() are the checks that every part opening, exporting or bundling a stored
// attachment applies first.
//
// Stored layout in a meeting's folder: "attachments/<ID>.<ext>" (a fresh upper-case identifier,
// the source's extension lower-cased), copied first to the hidden
// "attachments/.pending-<ID>.<ext>" and then moved into place, so that a reader never sees a
// partial file under a stored name. The copy reads from the descriptor that was checked: the
// source is opened without following a symbolic link, must be a regular file, and is copied up
// to the size it had when opened, so nothing can be swapped in between the check and the copy.
//
// Stateless functions: any thread, on the caller's thread. The FileSystem and Clock given must
// outlive the call.
#pragma once

#include "core/base/Clock.h"
#include "core/files/FileError.h"
#include "core/files/FileStatus.h"
#include "core/files/FileSystem.h"
#include "core/model/MeetingAttachment.h"

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::MeetingAttachmentFile {

// The accepted extensions, lower case, in their order of declaration.
inline constexpr std::array<std::string_view, 18> allowedExtensions = {"pdf",     "ppt", "pptx", "key", "doc",  "docx",
                                                                       "pages",   "txt", "md",   "rtf", "xls",  "xlsx",
                                                                       "numbers", "csv", "png",  "jpg", "jpeg", "heic"};

// Decimal bytes: a file of exactly this size is accepted.
inline constexpr std::int64_t maximumBytes = 500'000'000;

struct AttachmentError {
    enum class Code {
        unsupportedType,
        unavailable,
        tooLarge,
        // Raised by callers for an attachment they must not touch; no function here raises it.
        unsafePath,
        // The files layer failed while making the folder, copying or moving; see `fileError`.
        fileSystem,
    };

    Code code = Code::unavailable;
    std::optional<FileError> fileError;

    static AttachmentError of(Code code) { return AttachmentError{.code = code}; }
    static AttachmentError file(FileError error) {
        return AttachmentError{.code = Code::fileSystem, .fileError = error};
    }

    // The sentence shown to the person.
    std::string message() const;

    bool operator==(const AttachmentError&) const = default;
};

// Whether `extension`, lower-cased, is one of allowedExtensions.
bool isAllowedExtension(std::string_view extension);

// The size of the regular file (not a symbolic link) at `file`: unavailable when it is missing,
// unreadable, of another kind or empty; tooLarge above maximumBytes.
[[nodiscard]] std::expected<std::int64_t, AttachmentError> validatedSize(const std::filesystem::path& file,
                                                                         FileSystem& files);

// The same verdict for the status of a file already opened (FileSystem::openForReading), so that
// a copy can be judged by the very file it reads.
[[nodiscard]] std::expected<std::int64_t, AttachmentError> validatedSize(const FileStatus& status);

// Copies `source` into `meetingFolder`/attachments and gives its new record (a fresh `id`, the
// source's file name as `displayName`, `addedAt` now, `byteCount` the size found). The type is
// checked before anything else; unsupportedType, unavailable and tooLarge are raised before any
// folder is made. A failed copy or move leaves no temporary file.
[[nodiscard]] std::expected<MeetingAttachment, AttachmentError> add(const std::filesystem::path& source,
                                                                    const std::filesystem::path& meetingFolder,
                                                                    FileSystem& files, const Clock& clock);

// Whether a stored relative path names one accepted file directly inside "attachments/":
// exactly two "/"-separated pieces, the first "attachments", the second not empty, not
// beginning with "." and without "\", with an accepted extension.
bool safeRelativePath(std::string_view relativePath);

}  // namespace nolt::MeetingAttachmentFile
