// Saving: update and modify, coalescing, device-local state, folders and the retry.
#include "app/store/MeetingStore.h"

#include "core/storage/MeetingChanges.h"
#include "core/storage/MeetingReading.h"

namespace nolt {

void MeetingStore::replaceAt(std::size_t index, Meeting meeting) {
    std::vector<MeetingList::Entry> entries = meetings_.get().entries();
    entries[index] = std::make_shared<const Meeting>(std::move(meeting));
    meetings_.set(MeetingList(std::move(entries)));
}

void MeetingStore::insertAt(std::size_t index, Meeting meeting) {
    std::vector<MeetingList::Entry> entries = meetings_.get().entries();
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(std::min(index, entries.size())),
                   std::make_shared<const Meeting>(std::move(meeting)));
    meetings_.set(MeetingList(std::move(entries)));
}

void MeetingStore::update(Meeting meeting, SaveTiming timing) {
    const std::optional<std::size_t> index = meetings_.get().indexOf(meeting.id);
    if (!index) return;
    // Keep the entry alive: replacing it below frees the stored copy.
    const MeetingList::Entry stored = meetings_.get().entries()[*index];
    if (meeting.enhancedNotes != stored->enhancedNotes) {
        meeting.refreshEvidenceOrphans(MeetingReading::legacyServices().evidenceClaims, now());
    }
    const bool contentChanged = !MeetingChanges::hasSameContent(meeting, *stored);
    if (contentChanged) MeetingChanges::recordChanges(meeting, *stored, deviceID_, now());
    const bool localStateChanged = meeting.state != stored->state || meeting.error != stored->error;
    const UUID id = meeting.id;
    replaceAt(*index, std::move(meeting));
    if (contentChanged && timing == SaveTiming::coalesced) {
        scheduleSave(id);
    } else if (contentChanged) {
        pendingSaveIDs_.erase(id);
        save(*this->meeting(id));
    } else if (localStateChanged) {
        saveLocalState(*this->meeting(id));
    }
}

std::optional<MeetingStore::Change> MeetingStore::modify(const UUID& id, const std::function<void(Meeting&)>& change,
                                                         SaveTiming timing) {
    const Meeting* current = meeting(id);
    if (!current) return std::nullopt;
    Change result{.before = *current, .after = *current};
    change(result.after);
    update(result.after, timing);
    if (const Meeting* stored = meeting(id)) result.after = *stored;
    return result;
}

bool MeetingStore::revert(const Change& change, SaveTiming timing) {
    const Meeting* current = meeting(change.after.id);
    if (!current || !MeetingChanges::hasSameContent(*current, change.after)) return false;
    Meeting restored = change.before;
    restored.state = current->state;
    restored.error = current->error;
    update(std::move(restored), timing);
    return true;
}

void MeetingStore::scheduleSave(const UUID& id) {
    pendingSaveIDs_.insert(id);
    if (!savesHeld_) saveTimer_.request();
}

void MeetingStore::flushPendingSaves() {
    saveTimer_.cancel();
    if (savesHeld_) return;
    const std::set<UUID> taken = std::exchange(pendingSaveIDs_, {});
    for (const UUID& id : taken) {
        if (const Meeting* pending = meeting(id)) save(*pending);
    }
}

void MeetingStore::save(const Meeting& meeting) {
    if (savesHeld_) {
        pendingSaveIDs_.insert(meeting.id);
        return;
    }
    std::expected<void, StorageError> written = writeMeeting(meeting);
    if (written) {
        storageError_.set(std::nullopt);
        return;
    }
    logFailure("meeting", written.error());
    storageError_.set("Could not save meeting: " + written.error().message());
}

std::expected<void, StorageError> MeetingStore::writeMeeting(const Meeting& meeting) {
    if (savesHeld_) {
        pendingSaveIDs_.insert(meeting.id);
        return {};
    }
    // `meeting` may be the stored entry, which replaceAt() frees: nothing reads it after that.
    if (std::expected<void, StorageError> written = repository_.writeMeeting(meeting); !written) return written;
    const UUID id = meeting.id;
    if (meeting.schemaVersion < SchemaVersion::current) {
        if (const std::optional<std::size_t> index = meetings_.get().indexOf(id)) {
            Meeting current = meetings_.get()[*index];
            current.schemaVersion = SchemaVersion::current;
            replaceAt(*index, std::move(current));
        }
    }
    if (const Meeting* stored = this->meeting(id)) saveLocalState(*stored);
    return {};
}

void MeetingStore::saveLocalState(const Meeting& meeting) {
    if (savesHeld_) return;
    const MeetingLocalState state{.state = meeting.state, .error = meeting.error};
    const auto saved = savedLocalStates_.find(meeting.id);
    if (saved != savedLocalStates_.end() && saved->second == state) return;
    std::expected<void, StorageError> written = repository_.writeLocalState(state, meeting.id);
    if (written) {
        savedLocalStates_.insert_or_assign(meeting.id, state);
        return;
    }
    logFailure("state", written.error());
    storageError_.set("Could not save meeting state: " + written.error().message());
}

void MeetingStore::saveFolders() {
    if (savesHeld_) return;
    std::expected<void, StorageError> written = repository_.writeFolders(folders_.get());
    if (written) {
        storageError_.set(std::nullopt);
        return;
    }
    logFailure("folders", written.error());
    storageError_.set("Could not save folders: " + written.error().message());
}

void MeetingStore::retrySaving() {
    saveTimer_.cancel();
    pendingSaveIDs_.clear();
    std::vector<std::string> failures;
    if (std::expected<void, StorageError> written =
            SettingsDocuments::write(repository_, services_.files, settings_.get(), settingsFileIsLegacy_);
        !written) {
        failures.push_back("settings: " + written.error().message());
    }
    if (std::expected<void, StorageError> written = repository_.writeFolders(folders_.get()); !written) {
        failures.push_back("folders: " + written.error().message());
    }
    // The list as it stands now: each write may replace an entry (the version bump).
    const MeetingList list = meetings_.get();
    for (const Meeting& meeting : list) {
        if (std::expected<void, StorageError> written = writeMeeting(meeting); !written) {
            failures.push_back(meeting.title + ": " + written.error().message());
        }
    }
    storageError_.set(failures.empty() ? std::nullopt : std::optional("Could not save " + failures.front()));
    const int count = static_cast<int>(failures.size());
    services_.log.log(DiagnosticCategory::storage, "save.retried",
                      count > 0 ? DiagnosticLevel::error : DiagnosticLevel::info,
                      {{DiagnosticField::count, DiagnosticValue::integer(count)}});
}

}  // namespace nolt
