/*
 * Works out where the library's files lie and carries out the writes: saving a meeting, moving in
 * a staged import, storing device-local states and deleting. These writers first pass
 * ensureWritable, so openForWriting must have succeeded on this object or on the one it was copied
 * from. File errors are wrapped as StorageError on the way out. The writers are const because they
 * change files and not the repository; what one save passes to the next travels in the caller's
 * WrittenMeeting.
 */
#include "core/storage/MeetingRepository.h"

#include "core/files/HomeFolder.h"
#include "core/files/SafePath.h"
#include "core/storage/MeetingFolderLookup.h"
#include "core/storage/MeetingTombstone.h"

#include <cstdlib>
#include <utility>

namespace nolt {

namespace {

// MeetingFolderLinks spells out this name and its backup's for itself, so a change here has to be
// made there too.
constexpr std::string_view kMeetingFileName = "meeting.json";
constexpr std::string_view kTombstoneFileName = "tombstone.json";

// `file`'s name without its last extension, followed by `extension` ("backup.json").
MeetingRepository::Path renamedSibling(const MeetingRepository::Path& file, std::string_view extension) {
    // stem drops just the last extension: "meeting.json" gives "meeting.backup.json", but passing
    // that result in again would give "meeting.backup.backup.json".
    std::string name = file.stem().string();
    name.append(".").append(extension);
    return file.parent_path() / name;
}

}  // namespace

MeetingRepository::Path MeetingRepository::defaultRoot() {
    // Relative values are to be ignored, as the base-directory rules say.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return Path(data) / "Nolt";
    }
    // Reached when the variable is unset, empty or relative.
    return homeFolder() / ".local" / "share" / "Nolt";
}

MeetingRepository::MeetingRepository(Path root, FileSystem& files) : root_(std::move(root)), files_(&files) {}

std::expected<void, StorageError> MeetingRepository::openForWriting() {
    // A repeated call succeeds at once with the lock already held.
    if (writeLock_) {
        return {};
    }
    std::expected<LibraryWriteLock, StorageError> lock = LibraryWriteLock::acquire(*files_, localDirectory());
    if (!lock) {
        return std::unexpected(std::move(lock.error()));
    }
    // Copies made from now on hold the same lock. A copy made earlier keeps its null pointer and
    // still cannot write.
    writeLock_ = std::make_shared<const LibraryWriteLock>(std::move(*lock));
    return {};
}

std::expected<void, StorageError> MeetingRepository::ensureWritable() const {
    if (!writeLock_) {
        return std::unexpected(StorageError::of(StorageError::Kind::notOpenForWriting));
    }
    return {};
}

// Goes to the file system on each call and may list the meetings folder, so the writers below
// resolve it once and reuse the path.
MeetingRepository::Path MeetingRepository::directory(const UUID& meetingID) const {
    return MeetingFolderLookup::folder(*files_, meetingsRoot(), meetingID);
}

MeetingRepository::Path MeetingRepository::localStateFolder() const { return localDirectory() / "meeting-state"; }

// Unlike directory, this does not search for other letter cases; the file name is the identifier's
// own text.
MeetingRepository::Path MeetingRepository::localStateURL(const UUID& meetingID) const {
    return localStateFolder() / (meetingID.text() + ".json");
}

std::optional<MeetingRepository::Path> MeetingRepository::audioURL(const Meeting& meeting,
                                                                   const AudioArtifact& artifact) const {
    return SafePath::joinInside(*files_, directory(meeting.id), artifact.relativePath);
}

std::optional<MeetingRepository::Path> MeetingRepository::attachmentURL(const Meeting& meeting,
                                                                        const MeetingAttachment& attachment) const {
    return SafePath::joinInside(*files_, directory(meeting.id), attachment.relativePath);
}

MeetingRepository::Path MeetingRepository::backupURL(const Path& file) { return renamedSibling(file, "backup.json"); }

MeetingRepository::Path MeetingRepository::legacyURL(const Path& file) { return renamedSibling(file, "v1.json"); }

// The order is lock, link check, folder, legacy copy, encoding, write. A failure before the write
// leaves the current document and `last` as they were.
std::expected<void, StorageError> MeetingRepository::writeMeeting(const Meeting& meeting, WrittenMeeting* last) const {
    if (std::expected<void, StorageError> writable = ensureWritable(); !writable) {
        return writable;
    }
    const Path folder = directory(meeting.id);
    if (std::expected<void, StorageError> real = refuseLinkedFolder(folder); !real) {
        return real;
    }
    if (std::expected<void, FileError> created = files_->createFolderDurably(folder); !created) {
        return std::unexpected(StorageError::file(created.error()));
    }
    const Path file = folder / kMeetingFileName;
    // Has to come before the write, which would replace the version 1 text. Later saves of the
    // same meeting may pass here again; preserveLegacyDocument makes the copy just once.
    if (meeting.schemaVersion <= SchemaVersion::legacy) {
        if (std::expected<void, StorageError> copied = preserveLegacyDocument(file); !copied) {
            return copied;
        }
    }
    std::expected<std::string, StorageError> bytes = DocumentCoding::encoded(meeting);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    // With nothing remembered, the stored file is decoded to learn whether it may become the
    // backup.
    if (last == nullptr) {
        if (std::expected<DocumentSaved, StorageError> written = writeWithBackup<Meeting>(*bytes, file); !written) {
            return std::unexpected(std::move(written.error()));
        }
        return {};
    }
    // Bytes remembered for another meeting must not vouch for this file. An empty id equals no
    // identifier, so a fresh WrittenMeeting falls back to decoding, while matching bytes skip it.
    const bool known = last->id == meeting.id;
    std::expected<DocumentSaved, StorageError> written = writeWithBackup(*bytes, file, [&](std::string_view stored) {
        return (known && stored == last->bytes) || DocumentCoding::decoded<Meeting>(stored).has_value();
    });
    *last = written ? WrittenMeeting{.id = meeting.id, .bytes = std::move(*bytes)} : WrittenMeeting{};
    // By now `last` holds this document or nothing. After a failure it is unknown what the file
    // holds, so the next save has to decode it.
    if (!written) {
        return std::unexpected(std::move(written.error()));
    }
    return {};
}

std::expected<void, StorageError> MeetingRepository::installStaged(const Meeting& meeting, const Path& staged) const {
    if (std::expected<void, StorageError> writable = ensureWritable(); !writable) {
        return writable;
    }
    std::expected<std::string, StorageError> bytes = DocumentCoding::encoded(meeting);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    // Written while the folder still has its staging name, so the meeting is complete when it
    // appears under its final one.
    if (std::expected<void, FileError> written = files_->replaceAtomically(staged / kMeetingFileName, *bytes);
        !written) {
        return std::unexpected(StorageError::file(written.error()));
    }
    // Fails when the target exists; the staged folder then stays where it is, with the document
    // already in it.
    if (std::expected<void, FileError> moved = files_->renameNoReplace(staged, meetingsRoot() / meeting.id.text());
        !moved) {
        return std::unexpected(StorageError::file(moved.error()));
    }
    (void)files_->syncFolder(meetingsRoot());
    // A failed sync is not reported, because the rename has taken place and the meeting is there
    // under its final name.
    return {};
}

std::expected<void, StorageError> MeetingRepository::writeLocalState(const MeetingLocalState& state,
                                                                     const UUID& meetingID) const {
    if (std::expected<void, StorageError> writable = ensureWritable(); !writable) {
        return writable;
    }
    const Path file = localStateURL(meetingID);
    if (std::expected<void, FileError> created =
            files_->createFolderDurably(file.parent_path(), FileModes::privateFolder, root_);
        !created) {
        return std::unexpected(StorageError::file(created.error()));
    }
    const std::expected<std::string, StorageError> bytes = DocumentCoding::encoded(state);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    // Replaces the file without keeping a backup, unlike a meeting document.
    if (std::expected<void, FileError> written = files_->replaceAtomically(file, *bytes); !written) {
        return std::unexpected(StorageError::file(written.error()));
    }
    return {};
}

// Works in two passes: encode what can be encoded, then replace those files in one call. Trouble
// with the lock or the folder fails all the states, while a state that does not encode fails alone
// and the others go on.
std::vector<std::expected<void, StorageError>> MeetingRepository::writeLocalStates(
    std::span<const std::pair<UUID, MeetingLocalState>> states) const {
    std::vector<std::expected<void, StorageError>> results;
    results.reserve(states.size());
    const auto failAll = [&](const StorageError& error) {
        results.assign(states.size(), std::unexpected(error));
        return results;
    };
    if (std::expected<void, StorageError> writable = ensureWritable(); !writable) return failAll(writable.error());
    const Path folderPath = localStateFolder();
    if (std::expected<void, FileError> created =
            files_->createFolderDurably(folderPath, FileModes::privateFolder, root_);
        !created) {
        return failAll(StorageError::file(created.error()));
    }
    std::expected<OpenFolder, FileError> folder = files_->openFolder(folderPath);
    if (!folder) return failAll(StorageError::file(folder.error()));

    std::vector<FileSystem::Replacement> replacements;
    std::vector<std::size_t> written;  // the index in `states` of each replacement
    // A default-made expected<void> is a success, so a slot reports failure only if an error is
    // put into it below.
    results.resize(states.size());
    for (std::size_t index = 0; index < states.size(); ++index) {
        std::expected<std::string, StorageError> bytes = DocumentCoding::encoded(states[index].second);
        if (!bytes) {
            results[index] = std::unexpected(bytes.error());
            continue;
        }
        // Just the file name is passed, since the replacements are made inside the folder opened
        // above.
        replacements.push_back(
            {.name = localStateURL(states[index].first).filename().string(), .bytes = std::move(*bytes)});
        written.push_back(index);
    }
    const std::vector<std::expected<void, FileError>> replaced = files_->replaceEachAtomicallyIn(*folder, replacements);
    // The outcomes follow `replacements`, not `states`. If the second of three states did not
    // encode, `written` is {0, 2}, and the outcome at 1 belongs to the result at 2.
    for (std::size_t at = 0; at < written.size(); ++at) {
        if (!replaced[at]) results[written[at]] = std::unexpected(StorageError::file(replaced[at].error()));
    }
    return results;
}

// The tombstone is written before the folder is emptied, so a stop halfway leaves leftover files
// beside a tombstone and not a half-emptied folder that still passes for a meeting.
std::expected<void, StorageError> MeetingRepository::deleteMeeting(const UUID& meetingID, std::string_view deviceID,
                                                                   Timestamp at) const {
    if (std::expected<void, StorageError> writable = ensureWritable(); !writable) {
        return writable;
    }
    const MeetingTombstone tombstone{.meetingID = meetingID, .deletedAt = at, .deletedBy = std::string(deviceID)};
    const Path folder = directory(meetingID);
    // A link in the meeting's place goes itself; what it names is not the library's to delete.
    if (const std::expected<FileStatus, FileError> entry = files_->linkStatus(folder);
        entry && entry->isSymbolicLink()) {
        if (std::expected<void, FileError> removed = files_->removeFile(folder); !removed) {
            return std::unexpected(StorageError::file(removed.error()));
        }
    }
    // Makes a real folder where a link was just removed, and gives a meeting that has no folder
    // yet a place for its tombstone.
    if (std::expected<void, FileError> created = files_->createFolderDurably(folder); !created) {
        return std::unexpected(StorageError::file(created.error()));
    }
    const std::expected<std::string, StorageError> bytes = DocumentCoding::encoded(tombstone);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    if (std::expected<void, FileError> written = files_->replaceAtomically(folder / kTombstoneFileName, *bytes);
        !written) {
        return std::unexpected(StorageError::file(written.error()));
    }
    // A failure here returns with the tombstone already in place and the local state file not yet
    // removed.
    if (std::expected<void, FileError> emptied = emptyDeletedFolder(folder); !emptied) {
        return std::unexpected(StorageError::file(emptied.error()));
    }
    (void)files_->removeFile(localStateURL(meetingID));
    // The result of removing the local state is dropped: a meeting may have no such file, and the
    // deletion already stands.
    return {};
}

// linkStatus looks at the entry itself, not at its target. An entry that is missing or cannot be
// looked at passes, which lets writeMeeting go on to create the folder of a new meeting.
std::expected<void, StorageError> MeetingRepository::refuseLinkedFolder(const Path& folder) const {
    if (const std::expected<FileStatus, FileError> entry = files_->linkStatus(folder);
        entry && entry->isSymbolicLink()) {
        return std::unexpected(
            StorageError::file(FileError::refused(FileOperation::createFolder, FileErrorReason::symbolicLink, folder)));
    }
    return {};
}

std::expected<void, FileError> MeetingRepository::emptyDeletedFolder(const Path& folder) const {
    // Hidden entries are listed too, so that dot files do not stay behind in a deleted meeting's
    // folder.
    const std::expected<std::vector<std::string>, FileError> names = files_->listFolder(folder, HiddenEntries::include);
    if (!names) {
        return std::unexpected(names.error());
    }
    for (const std::string& name : *names) {
        // The tombstone is what marks the meeting as deleted, so it has to outlive the other
        // entries.
        if (name == kTombstoneFileName) {
            continue;
        }
        // Entries removed before a failure stay removed; a later call lists the folder afresh and
        // continues with what is left.
        if (std::expected<void, FileError> removed = files_->removeTree(folder / name); !removed) {
            return removed;
        }
    }
    return {};
}

}  // namespace nolt
