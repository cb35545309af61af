/*
 * Checks a chosen file, copies it into a meeting's folder and describes the result in a new
 * record. add() runs the steps in a fixed order: extension, open, size, folder, hidden copy,
 * rename, cleanup. Each step that fails is turned into an AttachmentError, with the files layer's
 * own error kept only for folder, copy and move. The record is returned to the caller and not
 * entered in any meeting here. The extension check is shared by add() and safeRelativePath(), so
 * both accept the same types.
 */
#include "core/storage/MeetingAttachmentFile.h"

#include "core/base/UUID.h"
#include "core/storage/ContainedFile.h"
#include "core/storage/FileNameParts.h"
#include "core/text/ByteCountText.h"
#include "core/text/CaseMapping.h"

#include <algorithm>
#include <memory>

namespace nolt::MeetingAttachmentFile {

namespace {

std::string lowerCased(std::string_view text) { return CaseMapping::lowercased(text); }

// Copies the opened `source` of `size` bytes into the new file `target`.
[[nodiscard]] std::expected<void, AttachmentError> storeCopy(FileSystem& files, ReadableFile& source, std::int64_t size,
                                                             const std::filesystem::path& target) {
    // The size has passed validatedSize, so it is at least 1 and the cast to unsigned keeps its
    // value. On failure whatever was written to the target is left for add() to remove.
    const std::expected<std::uint64_t, FileError> copied =
        ContainedFile::copyInto(files, source, static_cast<std::uint64_t>(size), target, FileModes::privateFile);
    if (!copied) {
        return std::unexpected(AttachmentError::file(copied.error()));
    }
    if (*copied != static_cast<std::uint64_t>(size)) {
        // The file shrank while it was copied.
        return std::unexpected(AttachmentError::of(AttachmentError::Code::unavailable));
    }
    return {};
}

}  // namespace

std::string AttachmentError::message() const {
    switch (code) {
        case Code::unsupportedType: return "Choose a PDF, presentation, document, spreadsheet, text file, or image.";
        case Code::unavailable: return "The file is missing, empty, or is a document package Nolt cannot copy yet.";
        case Code::tooLarge: return "This file exceeds the " + ByteCountText::file(maximumBytes) + " attachment limit.";
        case Code::unsafePath: return "The attachment path is unsafe. Nothing was imported.";
        // An error made by file() carries the detailed FileError; one made by of(Code::fileSystem)
        // has none and gets the general sentence.
        case Code::fileSystem: return fileError ? fileError->message() : "Nolt could not copy the attachment.";
    }
    // Reached only if the code holds a value outside the enumerators; the switch has no default
    // case.
    return "Nolt could not copy the attachment.";
}

bool isAllowedExtension(std::string_view extension) {
    // The extension comes without its dot: "PDF" matches "pdf". An empty extension is not in the
    // list and is refused.
    const std::string lower = lowerCased(extension);
    return std::find(allowedExtensions.begin(), allowedExtensions.end(), lower) != allowedExtensions.end();
}

[[nodiscard]] std::expected<std::int64_t, AttachmentError> validatedSize(const std::filesystem::path& file,
                                                                         FileSystem& files) {
    // Asks about the link itself, not its target, so a symbolic link is not a regular file and
    // ends as unavailable in the overload below.
    const std::expected<FileStatus, FileError> status = files.linkStatus(file);
    if (!status) {
        return std::unexpected(AttachmentError::of(AttachmentError::Code::unavailable));
    }
    return validatedSize(*status);
}

[[nodiscard]] std::expected<std::int64_t, AttachmentError> validatedSize(const FileStatus& status) {
    if (!status.isRegular() || status.size < 1) {
        return std::unexpected(AttachmentError::of(AttachmentError::Code::unavailable));
    }
    // The limit itself passes: 500,000,000 bytes are accepted and 500,000,001 are tooLarge. This
    // bound also makes the cast to a signed size below lossless.
    if (status.size > static_cast<std::uint64_t>(maximumBytes)) {
        return std::unexpected(AttachmentError::of(AttachmentError::Code::tooLarge));
    }
    return static_cast<std::int64_t>(status.size);
}

[[nodiscard]] std::expected<MeetingAttachment, AttachmentError> add(const std::filesystem::path& source,
                                                                    const std::filesystem::path& meetingFolder,
                                                                    FileSystem& files, const Clock& clock) {
    const std::string displayName = source.filename().string();
    // For "Plan.PDF" this gives "pdf", which names the stored file, while displayName keeps
    // "Plan.PDF" as the person knows it.
    const std::string extension = lowerCased(FileNameParts::extension(displayName));
    if (!isAllowedExtension(extension)) {
        return std::unexpected(AttachmentError::of(AttachmentError::Code::unsupportedType));
    }
    std::expected<std::unique_ptr<ReadableFile>, FileError> opened =
        files.openForReading(source, SymbolicLinks::refuse);
    if (!opened) {
        return std::unexpected(AttachmentError::of(AttachmentError::Code::unavailable));
    }
    // Judges the status of the opened file instead of asking by path again, since the path could
    // name another file by now.
    const std::expected<std::int64_t, AttachmentError> size = validatedSize((*opened)->status());
    if (!size) {
        return std::unexpected(size.error());
    }

    // Of the source's name only the checked extension enters the stored path, so odd characters or
    // equal names in the source cannot affect it.
    const std::string relativePath = "attachments/" + UUID::random().text() + "." + extension;
    const std::filesystem::path folder = meetingFolder / "attachments";
    if (std::expected<void, FileError> created = files.createFolderDurably(folder); !created) {
        return std::unexpected(AttachmentError::file(created.error()));
    }
    // The hidden copy lies in the same folder as its final name, so the move is a rename within
    // one folder and not a second copy.
    const std::filesystem::path pending = folder / (".pending-" + UUID::random().text() + "." + extension);
    // From here on a failure is kept in `stored` instead of returned at once, so that the pending
    // file is removed on every outcome.
    std::expected<void, AttachmentError> stored = storeCopy(files, **opened, *size, pending);
    if (stored) {
        // The stored name is fresh; refusing to replace keeps that true even against a stray file.
        if (std::expected<void, FileError> moved = files.renameNoReplace(pending, meetingFolder / relativePath);
            !moved) {
            stored = std::unexpected(AttachmentError::file(moved.error()));
        } else {
            (void)files.syncFolder(folder);
        }
    }
    (void)files.removeFile(pending);
    // After a successful rename the pending name no longer exists and the removal above finds
    // nothing; its result is therefore ignored.
    if (!stored) {
        return std::unexpected(stored.error());
    }

    MeetingAttachment attachment;
    attachment.id = UUID::random();
    attachment.displayName = displayName;
    attachment.relativePath = relativePath;
    attachment.addedAt = clock.now();
    // Equals the number of bytes stored, because storeCopy refuses a copy of any other length.
    attachment.byteCount = *size;
    return attachment;
}

bool safeRelativePath(std::string_view relativePath) {
    const std::vector<std::string_view> parts = FileNameParts::pieces(relativePath);
    // Exactly two pieces rule out deeper paths: "attachments/ab.pdf" passes,
    // "attachments/../ab.pdf" has three pieces and fails.
    if (parts.size() != 2 || parts[0] != "attachments") {
        return false;
    }
    const std::string_view name = parts[1];
    // The leading dot test refuses ".." and also the ".pending-" names of unfinished copies.
    if (name.empty() || name.front() == '.' || name.find('\\') != std::string_view::npos) {
        return false;
    }
    return isAllowedExtension(FileNameParts::extension(name));
}

}  // namespace nolt::MeetingAttachmentFile
