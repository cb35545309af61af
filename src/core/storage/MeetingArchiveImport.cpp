// Reading a meeting bundle into the library (MeetingArchive::importMeeting). Every check comes
// first, on files opened once and held open, so that the copies read exactly what was checked.
#include "core/storage/MeetingArchive.h"

#include "core/json/SchemaVersion.h"
#include "core/storage/ContainedFile.h"
#include "core/storage/DocumentCoding.h"
#include "core/storage/FileNameParts.h"
#include "core/storage/MeetingArchiveFiles.h"
#include "core/storage/MeetingAttachmentFile.h"
#include "core/storage/MeetingFolderLookup.h"
#include "core/storage/MeetingRepository.h"

#include <array>
#include <unordered_set>
#include <vector>

namespace nolt::MeetingArchive {

namespace {

using Code = ArchiveError::Code;

// One checked file of the bundle, open, waiting to be copied to the same relative path.
struct CheckedFile {
    // Stays open from the check to the copy, so the path is not looked up a second time in
    // between.
    std::unique_ptr<ReadableFile> source;
    // The size found by the check, and the number of bytes the copy has to reach.
    std::uint64_t size = 0;
    // Used below the staging folder exactly as in the bundle, such as "audio/talk.m4a". It has
    // passed the path rules before it is stored here.
    std::string relativePath;
    // The error for a copy that ends early. It is prepared during the check because it names the
    // recording or attachment, which copyAll no longer knows.
    ArchiveError shrunk;
};

// Looks at the entry itself, so a symbolic link to a folder gives false, as does a path whose
// status cannot be read.
bool isRealFolder(FileSystem& files, const std::filesystem::path& path) {
    const std::expected<FileStatus, FileError> status = files.linkStatus(path);
    return status && status->isDirectory();
}

// The whole manifest, read from the file opened without following a link.
[[nodiscard]] std::expected<Manifest, ArchiveError> readManifest(FileSystem& files,
                                                                 const std::filesystem::path& bundle) {
    if (!isRealFolder(files, bundle)) {
        return std::unexpected(ArchiveError::of(Code::unsupportedFormat));
    }
    std::expected<std::unique_ptr<ReadableFile>, FileError> opened =
        files.openForReading(bundle / "manifest.json", SymbolicLinks::refuse);
    // A manifest that is absent, is a link or cannot be opened gets the same answer as a folder
    // that is no bundle. Only a failure while reading is passed on as a file error.
    if (!opened) {
        return std::unexpected(ArchiveError::of(Code::unsupportedFormat));
    }
    ReadableFile& file = **opened;
    // Refuses an oversized manifest before a byte is read. The test inside the loop repeats the
    // limit for a file that grows meanwhile.
    if (file.status().size > DocumentCoding::maximumDocumentBytes) {
        return std::unexpected(ArchiveError::of(Code::unsupportedFormat));
    }
    std::string bytes;
    std::array<char, 64 * 1024> block;
    while (true) {
        const std::expected<std::size_t, FileError> got = file.read(block);
        if (!got) {
            return std::unexpected(ArchiveError::file(got.error()));
        }
        bytes.append(block.data(), *got);
        // Tested after each block, so the text in memory never exceeds the limit by more than one
        // block of 64 KiB.
        if (bytes.size() > DocumentCoding::maximumDocumentBytes) {
            return std::unexpected(ArchiveError::of(Code::unsupportedFormat));
        }
        // A block that is not filled is taken as the end. A file of 150000 bytes arrives as 65536,
        // 65536 and 18928; one of exactly 65536 needs a second read that gives 0.
        if (*got < block.size()) {
            break;
        }
    }
    std::optional<Manifest> manifest = DocumentCoding::decoded<Manifest>(bytes);
    // Versions 1 and 2 pass; 0 and 3 are refused just like a manifest that cannot be decoded.
    if (!manifest || manifest->formatVersion < oldestSupportedFormatVersion ||
        manifest->formatVersion > formatVersion) {
        return std::unexpected(ArchiveError::of(Code::unsupportedFormat));
    }
    return std::move(*manifest);
}

// Opens one listed file. The caller supplies `missing`, so the same step serves recordings and
// attachments, each with its own error.
[[nodiscard]] std::expected<std::unique_ptr<ReadableFile>, ArchiveError> openInBundle(
    FileSystem& files, const std::filesystem::path& bundle, std::string_view relativePath,
    const ArchiveError& missing) {
    std::expected<std::unique_ptr<ReadableFile>, ContainedFile::Refusal> source =
        ContainedFile::open(files, bundle, relativePath);
    if (!source) {
        return std::unexpected(source.error() == ContainedFile::Refusal::outside ? ArchiveError::of(Code::unsafePath)
                                                                                 : missing);
    }
    return std::move(*source);
}

// Opens and measures every attachment without writing anything, and gives the open files in
// manifest order. The first failure ends the import, and the files opened so far close with the
// vector.
[[nodiscard]] std::expected<std::vector<CheckedFile>, ArchiveError> checkedAttachments(
    FileSystem& files, const std::filesystem::path& bundle, const Meeting& meeting) {
    std::vector<CheckedFile> checked;
    if (meeting.attachments.empty()) {
        return checked;
    }
    // The folder is required only when attachments are listed. A link in its place is refused
    // here, before any path through it is opened.
    if (!isRealFolder(files, bundle / "attachments")) {
        return std::unexpected(ArchiveError::of(Code::unsafePath));
    }
    for (const MeetingAttachment& attachment : meeting.attachments) {
        if (!MeetingAttachmentFile::safeRelativePath(attachment.relativePath)) {
            return std::unexpected(ArchiveError::of(Code::unsafePath));
        }
        const ArchiveError missing = ArchiveError::named(Code::missingAttachment, attachment.displayName);
        std::expected<std::unique_ptr<ReadableFile>, ArchiveError> source =
            openInBundle(files, bundle, attachment.relativePath, missing);
        if (!source) {
            return std::unexpected(std::move(source.error()));
        }
        const std::expected<std::int64_t, MeetingAttachmentFile::AttachmentError> size =
            MeetingAttachmentFile::validatedSize((*source)->status());
        // The size must match the manifest exactly: with `byteCount` 2048, a file of 2047 bytes is
        // reported as a missing attachment.
        if (!size || *size != attachment.byteCount) {
            return std::unexpected(missing);
        }
        checked.push_back(CheckedFile{.source = std::move(*source),
                                      .size = static_cast<std::uint64_t>(*size),
                                      .relativePath = attachment.relativePath,
                                      .shrunk = missing});
    }
    return checked;
}

// The counterpart of checkedAttachments for recordings, with the stricter path form of a bundle
// and a test for repeated names.
[[nodiscard]] std::expected<std::vector<CheckedFile>, ArchiveError> checkedRecordings(
    FileSystem& files, const std::filesystem::path& bundle, const Meeting& meeting) {
    std::vector<CheckedFile> checked;
    std::unordered_set<std::string> names;
    for (const AudioArtifact& recording : meeting.audio) {
        const std::vector<std::string_view> parts = FileNameParts::pieces(recording.relativePath);
        // Stricter than safeSourcePath: a bare "talk.m4a" is valid in a library but refused here,
        // because export always writes the "audio/" part.
        if (parts.size() != 2 || parts[0] != "audio" || !safeName(parts[1])) {
            return std::unexpected(ArchiveError::of(Code::unsafePath));
        }
        std::string name(parts[1]);
        // Two entries with one name would be copied to the same target. The test stands before the
        // removed case, so removed recordings count as well.
        if (!names.insert(name).second) {
            return std::unexpected(ArchiveError::of(Code::duplicateAudioName));
        }
        // No file is expected for a removed recording, but its path has still been checked, since
        // the entry stays in the imported meeting.
        if (recording.isRemoved()) {
            continue;
        }
        const ArchiveError missing = ArchiveError::named(Code::missingAudio, name);
        std::expected<std::unique_ptr<ReadableFile>, ArchiveError> source =
            openInBundle(files, bundle, recording.relativePath, missing);
        if (!source) {
            return std::unexpected(std::move(source.error()));
        }
        const std::uint64_t size = (*source)->status().size;
        // An empty recording counts as missing, as it does in export.
        if (size == 0) {
            return std::unexpected(missing);
        }
        checked.push_back(CheckedFile{
            .source = std::move(*source), .size = size, .relativePath = recording.relativePath, .shrunk = missing});
    }
    return checked;
}

// Creates `folder` in the staging folder and copies the checked files into it.
[[nodiscard]] std::expected<void, ArchiveError> copyAll(FileSystem& files, const std::filesystem::path& staging,
                                                        std::string_view folder, std::vector<CheckedFile>& checked) {
    // No folder is made for an empty list, so a meeting whose recordings are all removed gets no
    // "audio" folder.
    if (checked.empty()) {
        return {};
    }
    if (std::expected<void, FileError> created = files.createFolder(staging / folder); !created) {
        return std::unexpected(ArchiveError::file(created.error()));
    }
    for (CheckedFile& file : checked) {
        // Reads from the file held open since the check. The copies get the library's private mode
        // instead of the document mode used for bundles.
        if (std::expected<void, ArchiveError> copied = copyChecked(
                files, *file.source, file.size, staging / file.relativePath, FileModes::privateFile, file.shrunk);
            !copied) {
            return copied;
        }
    }
    return {};
}

// importMeeting may call this twice for one staging folder, when the identifier changes late. The
// atomic replacement lets the second call overwrite the first document.
[[nodiscard]] std::expected<void, ArchiveError> writeMeetingDocument(FileSystem& files,
                                                                     const std::filesystem::path& staging,
                                                                     const Meeting& meeting) {
    const std::expected<std::string, StorageError> bytes = DocumentCoding::encoded(meeting);
    if (!bytes) {
        return std::unexpected(ArchiveError::encoding(*bytes.error().encodingError));
    }
    if (std::expected<void, FileError> written = files.replaceAtomically(staging / "meeting.json", *bytes); !written) {
        return std::unexpected(ArchiveError::file(written.error()));
    }
    return {};
}

// The two answers of a rename that was refused because the target folder exists, filled or not.
bool isTaken(const FileError& error) { return error.alreadyExists() || error.errorNumber == ENOTEMPTY; }

}  // namespace

// Runs in fixed phases: read the manifest, check and open every file, adjust the meeting, then
// stage, copy and move. The adjusting must end before the document is written, because the
// document stores the identifier, origin and state.
[[nodiscard]] std::expected<Meeting, ArchiveError> importMeeting(const std::filesystem::path& bundle,
                                                                 const std::filesystem::path& meetingsFolder,
                                                                 const std::optional<std::string>& deviceID,
                                                                 const Environment& environment) {
    FileSystem& files = environment.files;
    std::expected<Manifest, ArchiveError> manifest = readManifest(files, bundle);
    if (!manifest) {
        return std::unexpected(std::move(manifest.error()));
    }
    // Only the meeting is moved out; the manifest's other fields are still read below for the
    // origin record.
    Meeting meeting = std::move(manifest->meeting);
    // A meeting without available recordings may come without the folder. Otherwise the folder
    // must be a real one, not a link.
    if (!meeting.availableAudio().empty() && !isRealFolder(files, bundle / "audio")) {
        return std::unexpected(ArchiveError::of(Code::unsafePath));
    }
    std::expected<std::vector<CheckedFile>, ArchiveError> attachments = checkedAttachments(files, bundle, meeting);
    if (!attachments) {
        return std::unexpected(std::move(attachments.error()));
    }
    std::expected<std::vector<CheckedFile>, ArchiveError> recordings = checkedRecordings(files, bundle, meeting);
    if (!recordings) {
        return std::unexpected(std::move(recordings.error()));
    }

    // Kept apart because `meeting.id` may be replaced just below, while the origin record must
    // name the identifier the bundle came with.
    const UUID bundleID = meeting.id;
    // Importing the same bundle twice therefore gives two meetings: the second finds the first
    // one's folder and gets a random identifier.
    if (MeetingFolderLookup::existing(files, meetingsFolder, bundleID)) {
        meeting.id = UUID::random();
    }
    meeting.importedFrom = ImportProvenance{.meetingID = bundleID,
                                            .exportedAt = manifest->exportedAt,
                                            .exportedByDeviceID = manifest->exportedByDeviceID,
                                            .importedAt = environment.clock.now(),
                                            .importedByDeviceID = deviceID,
                                            .bundleFormatVersion = manifest->formatVersion};
    // The document written below is produced by this code, so it carries the current version
    // whatever version the bundle had.
    meeting.schemaVersion = SchemaVersion::current;
    // No recording or processing is running for the imported copy, so these two states could not
    // finish by themselves. All other states and their error text stay as they were.
    if (meeting.state == Meeting::State::recording || meeting.state == Meeting::State::processing) {
        meeting.state = Meeting::State::failed;
        meeting.error = std::string(unfinishedExportError);
    }

    // The first write of the import. The meetings folder must exist before the staging folder can
    // be made inside it.
    if (std::expected<void, FileError> created = files.createFolderDurably(meetingsFolder); !created) {
        return std::unexpected(ArchiveError::file(created.error()));
    }
    const StagingFolder staging(files, meetingsFolder, MeetingRepository::importStagingPrefix);
    // Created explicitly, because copyAll makes no folder for empty lists and "meeting.json" needs
    // one even when the meeting has no files.
    if (std::expected<void, FileError> created = files.createFolder(staging.path()); !created) {
        return std::unexpected(ArchiveError::file(created.error()));
    }
    if (std::expected<void, ArchiveError> copied = copyAll(files, staging.path(), "audio", *recordings); !copied) {
        return std::unexpected(std::move(copied.error()));
    }
    if (std::expected<void, ArchiveError> copied = copyAll(files, staging.path(), "attachments", *attachments);
        !copied) {
        return std::unexpected(std::move(copied.error()));
    }
    // Written after the files it refers to, and before the move, so the folder is complete when it
    // appears under its final name.
    if (std::expected<void, ArchiveError> written = writeMeetingDocument(files, staging.path(), meeting); !written) {
        return std::unexpected(std::move(written.error()));
    }
    // The folder's name is the identifier's text, so the name and the stored document must always
    // agree.
    std::expected<void, FileError> moved = files.renameNoReplace(staging.path(), meetingsFolder / meeting.id.text());
    if (!moved && isTaken(moved.error())) {
        // A folder of that name appeared since the identity was chosen: never move onto it.
        meeting.id = UUID::random();
        // The document already staged holds the old identifier. Moving without rewriting it would
        // leave a folder named by one identifier with a meeting that states another.
        if (std::expected<void, ArchiveError> written = writeMeetingDocument(files, staging.path(), meeting);
            !written) {
            return std::unexpected(std::move(written.error()));
        }
        // There is one retry only; if this move is refused too, the error is returned below as a
        // file error.
        moved = files.renameNoReplace(staging.path(), meetingsFolder / meeting.id.text());
    }
    if (!moved) {
        return std::unexpected(ArchiveError::file(moved.error()));
    }
    (void)files.syncFolder(meetingsFolder);
    // Carries the identifier that was used in the end, which may differ from the bundle's.
    return meeting;
}

}  // namespace nolt::MeetingArchive
