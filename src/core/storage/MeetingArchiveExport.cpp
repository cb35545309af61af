// Writing a meeting bundle (MeetingArchive::exportMeeting) and the recording name rules.
#include "core/storage/MeetingArchive.h"

#include "core/storage/ContainedFile.h"
#include "core/storage/DocumentCoding.h"
#include "core/storage/FileNameParts.h"
#include "core/storage/MeetingArchiveFiles.h"
#include "core/storage/MeetingAttachmentFile.h"
#include "core/text/CaseMapping.h"

#include <algorithm>
#include <unordered_set>

namespace nolt::MeetingArchive {

namespace {

using Code = ArchiveError::Code;

// Copies a recording of the library into the staging folder, refusing what is not a
// non-empty regular file inside the meeting's folder.
[[nodiscard]] std::expected<void, ArchiveError> copyRecording(FileSystem& files,
                                                              const std::filesystem::path& meetingFolder,
                                                              std::string_view libraryPath, const std::string& name,
                                                              const std::filesystem::path& target) {
    // The file is found through `libraryPath`, which may lack the "audio/" that the target has;
    // `name` serves only the error.
    std::expected<std::unique_ptr<ReadableFile>, ContainedFile::Refusal> source =
        ContainedFile::open(files, meetingFolder, libraryPath);
    if (!source) {
        // Only a path that leads outside the meeting's folder is called unsafe. Every other
        // refusal counts as a missing recording.
        return std::unexpected(source.error() == ContainedFile::Refusal::outside
                                   ? ArchiveError::of(Code::unsafePath)
                                   : ArchiveError::named(Code::missingAudio, name));
    }
    // The size comes from the open file, not from a second look at the path, so it describes the
    // same file that is copied below.
    const std::uint64_t size = (*source)->status().size;
    if (size == 0) {
        return std::unexpected(ArchiveError::named(Code::missingAudio, name));
    }
    // A recording that got shorter since its size was read is also reported as missing: with 1000
    // bytes expected and 600 copied, copyChecked returns this last argument.
    return copyChecked(files, **source, size, target, FileModes::documentFile,
                       ArchiveError::named(Code::missingAudio, name));
}

// Copies an attachment of the library into the staging folder and gives the size copied.
[[nodiscard]] std::expected<std::int64_t, ArchiveError> copyAttachment(FileSystem& files,
                                                                       const std::filesystem::path& meetingFolder,
                                                                       const MeetingAttachment& attachment,
                                                                       const std::filesystem::path& staging) {
    // The same relative path names the source and, joined to the staging folder, the target, so
    // this check must come before both uses.
    if (!MeetingAttachmentFile::safeRelativePath(attachment.relativePath)) {
        return std::unexpected(ArchiveError::of(Code::unsafePath));
    }
    // Built once because three failures share it: a refused open, a refused size and a file that
    // shrank before it was copied.
    const ArchiveError missing = ArchiveError::named(Code::missingAttachment, attachment.displayName);
    std::expected<std::unique_ptr<ReadableFile>, ContainedFile::Refusal> source =
        ContainedFile::open(files, meetingFolder, attachment.relativePath);
    if (!source) {
        return std::unexpected(source.error() == ContainedFile::Refusal::outside ? ArchiveError::of(Code::unsafePath)
                                                                                 : missing);
    }
    // Import applies this same size rule to the copy, so both directions agree on which
    // attachments are acceptable.
    const std::expected<std::int64_t, MeetingAttachmentFile::AttachmentError> size =
        MeetingAttachmentFile::validatedSize((*source)->status());
    if (!size) {
        return std::unexpected(missing);
    }
    std::expected<void, ArchiveError> copied =
        copyChecked(files, **source, static_cast<std::uint64_t>(*size), staging / attachment.relativePath,
                    FileModes::documentFile, missing);
    if (!copied) {
        return std::unexpected(std::move(copied.error()));
    }
    // exportMeeting stores this number in the manifest, where import compares it with the size of
    // the file it finds.
    return *size;
}

// Writes "manifest.json" or "note.md" into the staging folder and turns a file error into an
// archive error.
[[nodiscard]] std::expected<void, ArchiveError> writeDocument(FileSystem& files, const std::filesystem::path& file,
                                                              std::string_view bytes) {
    if (std::expected<void, FileError> written = files.replaceAtomically(file, bytes, FileModes::documentFile);
        !written) {
        return std::unexpected(ArchiveError::file(written.error()));
    }
    return {};
}

}  // namespace

// The leading dot test alone would also catch "." and "..". "Talk.M4A" passes because its
// extension is lowered before the comparison; ".m4a", "a/b.m4a" and "talk.txt" are refused.
bool safeName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.front() == '.' ||
        name.find_first_of("/\\") != std::string_view::npos) {
        return false;
    }
    const std::string extension = CaseMapping::lowercased(FileNameParts::extension(name));
    return std::find(audioExtensions.begin(), audioExtensions.end(), extension) != audioExtensions.end();
}

// "talk.m4a" and "audio/talk.m4a" pass. "other/talk.m4a" fails on its folder, and
// "audio/old/talk.m4a" on its three parts.
bool safeSourcePath(std::string_view path) {
    const std::vector<std::string_view> parts = FileNameParts::pieces(path);
    if (parts.size() == 1) {
        return safeName(parts[0]);
    }
    return parts.size() == 2 && parts[0] == "audio" && safeName(parts[1]);
}

// Works on a copy of the meeting whose recording paths and attachment sizes are rewritten while
// the files are copied. The manifest and the note are made from that copy, so they must come after
// both loops.
[[nodiscard]] std::expected<void, ArchiveError> exportMeeting(const Meeting& meeting,
                                                              const std::filesystem::path& meetingFolder,
                                                              const std::filesystem::path& destination,
                                                              const std::optional<std::string>& deviceID,
                                                              const Environment& environment) {
    FileSystem& files = environment.files;
    // Saves the copying when the target is plainly taken. It decides nothing final: the move at
    // the end makes its own test.
    if (files.exists(destination)) {
        return std::unexpected(ArchiveError::of(Code::destinationExists));
    }
    // Staging beside the destination keeps the final rename within one folder, and so normally
    // within one file system. The object exists before anything is created, so every return below
    // cleans up through its destructor.
    const StagingFolder staging(files, destination.parent_path(), ".nolt-export-");
    if (std::expected<void, FileError> created =
            files.createFolder(staging.path() / "audio", FileModes::documentFolder);
        !created) {
        return std::unexpected(ArchiveError::file(created.error()));
    }

    Meeting copy = meeting;
    std::unordered_set<std::string> names;
    for (AudioArtifact& recording : copy.audio) {
        // Must come before the name is taken from the path, because that name becomes part of a
        // path in the staging folder.
        if (!safeSourcePath(recording.relativePath)) {
            return std::unexpected(ArchiveError::of(Code::unsafePath));
        }
        std::string name(FileNameParts::lastComponent(recording.relativePath));
        // The bundle puts all recordings into one folder, so library paths "talk.m4a" and
        // "audio/talk.m4a" would both become "audio/talk.m4a". Removed recordings take part too,
        // as import applies the same rule to them.
        if (!names.insert(name).second) {
            return std::unexpected(ArchiveError::of(Code::duplicateAudioName));
        }
        // Gives the copy its bundle path and keeps the old one, which is still needed to find the
        // file in the library.
        const std::string libraryPath = std::exchange(recording.relativePath, "audio/" + name);
        // A removed recording stays listed in the manifest with its new path, but no file is
        // copied for it.
        if (!recording.isRemoved()) {
            if (std::expected<void, ArchiveError> copied =
                    copyRecording(files, meetingFolder, libraryPath, name, staging.path() / "audio" / name);
                !copied) {
                return copied;
            }
        }
    }
    if (!copy.attachments.empty()) {
        if (std::expected<void, FileError> created =
                files.createFolder(staging.path() / "attachments", FileModes::documentFolder);
            !created) {
            return std::unexpected(ArchiveError::file(created.error()));
        }
        // Attachments keep their relative path, unlike recordings; only their size may change in
        // the copy.
        for (MeetingAttachment& attachment : copy.attachments) {
            const std::expected<std::int64_t, ArchiveError> size =
                copyAttachment(files, meetingFolder, attachment, staging.path());
            if (!size) {
                return std::unexpected(size.error());
            }
            // Import refuses an attachment whose size differs from `byteCount`, so the manifest
            // must carry the size just copied and not the one stored earlier.
            attachment.byteCount = *size;
        }
    }

    // The meeting is copied in, not moved, because the note below is still made from `copy`.
    const Manifest manifest{.formatVersion = formatVersion,
                            .exportedAt = environment.clock.now(),
                            .exportedByDeviceID = deviceID,
                            .meeting = copy};
    const std::expected<std::string, StorageError> bytes = DocumentCoding::encoded(manifest, JSONStyle::prettySorted);
    if (!bytes) {
        return std::unexpected(ArchiveError::encoding(*bytes.error().encodingError));
    }
    if (std::expected<void, ArchiveError> written = writeDocument(files, staging.path() / "manifest.json", *bytes);
        !written) {
        return written;
    }
    // Import never reads the note; the manifest alone carries the meeting back.
    if (std::expected<void, ArchiveError> written =
            writeDocument(files, staging.path() / "note.md", markdown(copy, environment.note));
        !written) {
        return written;
    }
    // Never onto a folder that appeared since the check above, empty or not.
    if (std::expected<void, FileError> moved = files.renameNoReplace(staging.path(), destination); !moved) {
        // A rename onto a folder with content can report ENOTEMPTY instead of "already exists";
        // both mean that the destination is taken.
        if (moved.error().alreadyExists() || moved.error().errorNumber == ENOTEMPTY) {
            return std::unexpected(ArchiveError::of(Code::destinationExists));
        }
        return std::unexpected(ArchiveError::file(moved.error()));
    }
    (void)files.syncFolder(destination.parent_path());
    // The result of the folder sync is dropped on purpose: the bundle is already in place, so a
    // failed sync does not turn the export into an error.
    return {};
}

}  // namespace nolt::MeetingArchive
