// The edit operations: new meetings, deletion, imports, attachments, folders, tags and the
// guarded commit of a rewritten note.
#include "app/store/MeetingStore.h"

#include "core/storage/MeetingArchive.h"
#include "core/storage/MeetingChanges.h"
#include "core/storage/MeetingReading.h"

#include <algorithm>
#include <unordered_set>

namespace nolt {

// Shared by insertImported() and importExternalMeetings(). It changes only who modified the
// meeting and when, so createdAt, which decides the place in the list, stays as imported.
Meeting MeetingStore::stamped(Meeting meeting) const {
    meeting.modifiedAt = now();
    meeting.modifiedBy = deviceID_;
    return meeting;
}

// Puts the new meeting at the front of the list, selects it and queues its first write. The caller
// gets the meeting before it is on disk; a failed write shows up later, through delivered().
Meeting MeetingStore::create(MeetingCaptureMode captureMode) {
    Meeting meeting(now());
    meeting.captureMode = captureMode;
    const SyncedPreferences& synced = settings_.get().synced;
    // A default id whose template is no longer in the list finds nothing, and the meeting gets the
    // synced default template instead.
    const auto noteTemplate =
        std::find_if(synced.noteTemplates.begin(), synced.noteTemplates.end(),
                     [&](const NoteTemplate& candidate) { return candidate.id == synced.defaultNoteTemplateID; });
    if (synced.defaultNoteTemplateID && noteTemplate != synced.noteTemplates.end()) {
        meeting.useTemplate(*noteTemplate);
    } else {
        meeting.useTemplate(synced.defaultMeetingTemplate());
    }
    // Copied from createdAt instead of read from the clock again, so an unedited meeting has two
    // equal times.
    meeting.modifiedAt = meeting.createdAt;
    meeting.modifiedBy = deviceID_;
    // Must come before save(), which looks the meeting up in the list by its id and returns
    // without writing when it is not there.
    insertAt(0, meeting);
    select(meeting.id);
    save(meeting.id);
    return meeting;
}

// Deletes on disk first and waits for it. A failure returns before the list, the selection or the
// save records are touched, so the meeting stays visible and can be deleted again.
std::expected<void, StorageError> MeetingStore::remove(const UUID& id) {
    // On the writer's queue, behind every write of the meeting handed over before.
    if (std::expected<void, StorageError> deleted =
            writer_->now([this, &id, at = now()] { return repository_.deleteMeeting(id, deviceID_, at); });
        !deleted) {
        return deleted;
    }
    pendingSaveIDs_.erase(id);
    // If this stayed, a meeting inserted later under the same id with an equal state would pass
    // for saved, and nextLocalState() would skip its state file.
    savedLocalStates_.erase(id);
    std::vector<MeetingList::Entry> entries = meetings_.get().entries();
    std::erase_if(entries, [&](const MeetingList::Entry& entry) { return entry->id == id; });
    meetings_.set(MeetingList(std::move(entries)));
    // The selection moves only when the deleted meeting held it: to the first one left, or to none
    // in an empty list. The shortened list is published before this, so front() cannot be the
    // deleted meeting.
    if (selectedID_.get() == id) {
        select(meetings_.get().empty() ? std::nullopt : std::optional(meetings_.get().front().id));
    }
    return {};
}

std::expected<Meeting, MeetingArchive::ArchiveError> MeetingStore::importArchive(const std::filesystem::path& bundle) {
    std::expected<Meeting, MeetingArchive::ArchiveError> imported = MeetingArchive::importMeeting(
        bundle, repository_.meetingsRoot(), deviceID_,
        MeetingArchive::Environment{.files = services_.files, .clock = services_.loop.clock()});
    if (!imported) return imported;
    insertArchived(*imported);
    return imported;
}

// Writes only the device-local state, not the document. The meeting goes to the front whatever its
// createdAt, unlike in insertImported(). The id is copied first because the meeting is moved into
// the list.
void MeetingStore::insertArchived(Meeting meeting) {
    const UUID id = meeting.id;
    insertAt(0, std::move(meeting));
    saveLocalState(id);
    select(id);
}

// Stamps, installs the staged files, writes the document and only then shows the meeting. A
// failure at either disk step is returned with the list unchanged and without setting
// storageError_, so the caller has to report it.
std::expected<void, StorageError> MeetingStore::insertImported(Meeting meeting, bool select,
                                                               const std::optional<std::filesystem::path>& staged) {
    meeting = stamped(std::move(meeting));
    if (staged) {
        if (std::expected<void, StorageError> installed = repository_.installStaged(meeting, *staged); !installed) {
            return installed;
        }
    }
    if (std::expected<void, StorageError> written = writeMeetingNow(meeting); !written) return written;
    const MeetingList& list = meetings_.get();
    // Finds the first strictly older meeting, which relies on the list being newest first. With
    // times 30, 20, 20, 10, a new meeting at 20 gets index 3, behind its equals; with none older
    // it goes to the end.
    const auto before = std::find_if(list.begin(), list.end(),
                                     [&](const Meeting& other) { return other.createdAt < meeting.createdAt; });
    const UUID id = meeting.id;
    insertAt(static_cast<std::size_t>(before - list.begin()), std::move(meeting));
    if (select) this->select(id);
    return {};
}

// Returns how many meetings were added, and 0 while a library operation runs. Each one is written
// before it is listed, and a failed write skips only that meeting.
int MeetingStore::importExternalMeetings(std::vector<Meeting> meetings) {
    if (libraryOperation_.get()) return 0;
    std::unordered_set<std::string> keys;
    for (const Meeting& meeting : meetings_.get()) {
        if (meeting.externalImportKey.optional()) keys.insert(*meeting.externalImportKey.optional());
    }
    std::vector<Meeting> accepted;
    for (Meeting& meeting : meetings) {
        const std::optional<std::string>& key = meeting.externalImportKey.optional();
        // insert() reports false for a key already present, so this catches repeats of the library
        // and within the batch. With "a" in the library, a batch of "a", "b", "b" and one without
        // a key yields only the first "b".
        if (!key || !keys.insert(*key).second) continue;
        accepted.push_back(stamped(std::move(meeting)));
    }
    std::vector<MeetingList::Entry> entries = meetings_.get().entries();
    std::vector<UUID> kept;
    for (Meeting& meeting : accepted) {
        // A meeting that fails here never enters the list, so its key is not taken and a later
        // import can bring it again.
        if (std::expected<void, StorageError> written = writeMeetingNow(meeting); !written) {
            logFailure("meeting", written.error());
            storageError_.set("Could not save imported meeting: " + written.error().message());
            continue;
        }
        kept.push_back(meeting.id);
        entries.push_back(std::make_shared<const Meeting>(std::move(meeting)));
    }
    if (kept.empty()) return 0;
    // The list is sorted and published once for the whole batch. Being stable, the sort keeps
    // meetings already listed ahead of imported ones with the same createdAt.
    std::stable_sort(entries.begin(), entries.end(), [](const MeetingList::Entry& a, const MeetingList::Entry& b) {
        return a->createdAt > b->createdAt;
    });
    meetings_.set(MeetingList(std::move(entries)));
    // An existing selection is left alone. The first kept meeting is first in the order given, not
    // necessarily the newest.
    if (!selectedID_.get()) select(kept.front());
    return static_cast<int>(kept.size());
}

void MeetingStore::setAttachmentExtraction(std::optional<std::string> text, std::optional<std::string> note,
                                           const UUID& attachmentID, const UUID& meetingID) {
    const Meeting* current = meeting(meetingID);
    // Besides ignoring a result for an attachment that is gone, this check lets the lambda below
    // dereference its search result: modify() runs it at once on a copy of this same entry.
    if (!current || std::none_of(current->attachments.begin(), current->attachments.end(),
                                 [&](const MeetingAttachment& a) { return a.id == attachmentID; })) {
        return;
    }
    modify(
        meetingID,
        [&](Meeting& meeting) {
            auto found = std::find_if(meeting.attachments.begin(), meeting.attachments.end(),
                                      [&](const MeetingAttachment& a) { return a.id == attachmentID; });
            found->extractedText = std::move(text);
            found->textExtractionNote = std::move(note);
        },
        SaveTiming::immediate);
}

// Moves the file to the trash before dropping the attachment from the meeting, so a failed move
// leaves the record in place. An unknown meeting or attachment gives the same error as a refused
// path.
std::expected<void, MeetingAttachmentFile::AttachmentError> MeetingStore::removeAttachment(const UUID& attachmentID,
                                                                                           const UUID& meetingID) {
    using AttachmentError = MeetingAttachmentFile::AttachmentError;
    const AttachmentError unsafe = AttachmentError::of(AttachmentError::Code::unsafePath);
    const Meeting* current = meeting(meetingID);
    if (!current) return std::unexpected(unsafe);
    const auto found = std::find_if(current->attachments.begin(), current->attachments.end(),
                                    [&](const MeetingAttachment& a) { return a.id == attachmentID; });
    // The stored path is checked before it is resolved, so one that fails never reaches the trash.
    if (found == current->attachments.end() || !MeetingAttachmentFile::safeRelativePath(found->relativePath)) {
        return std::unexpected(unsafe);
    }
    const std::optional<std::filesystem::path> file = repository_.attachmentURL(*current, *found);
    if (!file) return std::unexpected(unsafe);
    // A file that is already missing is no error; the record is still removed.
    if (services_.files.exists(*file)) {
        if (std::expected<std::filesystem::path, FileError> trashed = services_.trash.moveToTrash(*file); !trashed) {
            return std::unexpected(AttachmentError::file(trashed.error()));
        }
    }
    modify(
        meetingID,
        [&](Meeting& meeting) {
            std::erase_if(meeting.attachments, [&](const MeetingAttachment& a) { return a.id == attachmentID; });
        },
        SaveTiming::immediate);
    return {};
}

// Edits a copy of the directory and publishes it only when create() accepts the name, so a refusal
// changes and writes nothing. The other folder edits follow the same pattern.
std::optional<MeetingFolder> MeetingStore::createFolder(std::string_view name) {
    FolderDirectory directory = folders_.get();
    std::optional<MeetingFolder> folder = directory.create(name, deviceID_, now());
    if (!folder) return std::nullopt;
    folders_.set(std::move(directory));
    saveFolders();
    return folder;
}

bool MeetingStore::renameFolder(const UUID& id, std::string_view name) {
    FolderDirectory directory = folders_.get();
    if (!directory.rename(id, name, deviceID_, now())) return false;
    folders_.set(std::move(directory));
    saveFolders();
    return true;
}

void MeetingStore::deleteFolder(const UUID& id) {
    FolderDirectory directory = folders_.get();
    if (!directory.deleteFolder(id, deviceID_, now())) return;
    folders_.set(std::move(directory));
    // The ids are gathered first because each modify() publishes a new list, which must not happen
    // while the old one is being walked.
    std::vector<UUID> filed;
    for (const Meeting& meeting : meetings_.get()) {
        if (meeting.folderID.optional() == id) filed.push_back(meeting.id);
    }
    for (const UUID& meetingID : filed) {
        modify(
            meetingID, [](Meeting& meeting) { meeting.folderID = std::nullopt; }, SaveTiming::immediate);
    }
    saveFolders();
}

void MeetingStore::moveMeeting(const UUID& meetingID, std::optional<UUID> folderID) {
    // An id the directory does not find is ignored; no id at all takes the meeting out of its
    // folder.
    if (folderID && !folders_.get().folder(*folderID)) return;
    modify(
        meetingID, [&](Meeting& meeting) { meeting.folderID = folderID; }, SaveTiming::immediate);
}

void MeetingStore::setTags(const std::vector<std::string>& tags, const UUID& meetingID) {
    modify(
        meetingID, [&](Meeting& meeting) { meeting.setTags(tags); }, SaveTiming::immediate);
}

std::map<UUID, std::string> MeetingStore::folderNames() const {
    std::map<UUID, std::string> names;
    for (const MeetingFolder& folder : folders_.get().live()) names.emplace(folder.id, folder.name);
    return names;
}

// Replaces the note only if it still equals `expected`, so a rewrite made from older text cannot
// overwrite later edits. The new note is on disk before the list shows it. A refusal without
// writeError means it was turned down; one with it means the write failed.
std::expected<Meeting, MeetingStore::RewriteRefusal> MeetingStore::commitNoteRewrite(
    const UUID& meetingID, std::string_view expected, std::string replacement,
    std::optional<std::vector<EvidenceLink>> restoringLinks) {
    const RewriteRefusal refusal{.message = std::string(rewriteRefusedMessage), .writeError = std::nullopt};
    const std::optional<std::size_t> index = meetings_.get().indexOf(meetingID);
    if (libraryOperation_.get() || !index) return std::unexpected(refusal);
    const MeetingList::Entry stored = meetings_.get().entries()[*index];
    if (stored->enhancedNotes != expected) return std::unexpected(refusal);
    Meeting updated = *stored;
    updated.enhancedNotes = std::move(replacement);
    // Links go in before the orphan refresh, which must see the final note together with its final
    // links.
    if (restoringLinks) updated.evidenceLinks = std::move(*restoringLinks);
    updated.refreshEvidenceOrphans(MeetingReading::legacyServices().evidenceClaims, now());
    // Nothing changed counts as success: the stored meeting is returned and no write is made.
    if (MeetingChanges::hasSameContent(updated, *stored)) return *stored;
    MeetingChanges::recordChanges(updated, *stored, deviceID_, now());
    if (std::expected<void, StorageError> written = writeMeetingNow(updated); !written) {
        logFailure("noteRewrite", written.error());
        storageError_.set("Could not save rewritten note: " + written.error().message());
        return std::unexpected(RewriteRefusal{.message = written.error().message(), .writeError = written.error()});
    }
    // The document just written was built from the stored entry, so it already holds the edits the
    // pending save was waiting to write.
    pendingSaveIDs_.erase(meetingID);
    replaceAt(*index, updated);
    storageError_.set(std::nullopt);
    return updated;
}

}  // namespace nolt
