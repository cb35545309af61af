// Saving: update and modify, coalescing, the writer's outcomes, device-local state, folders
// and the retry.
#include "app/store/MeetingStore.h"

#include "core/text/OutsideText.h"

#include "app/store/SettingsDocuments.h"
#include "core/storage/MeetingChanges.h"
#include "core/storage/MeetingReading.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace nolt {

namespace {

// MeetingChanges::hasSameContent for a meeting the caller owns: its device-local state is set
// aside for the comparison instead of the whole meeting being copied.
bool sameContentAsStored(Meeting& meeting, const Meeting& stored) {
    // With the stored state and error swapped in, the comparison can differ only by content. A
    // meeting whose error alone changed therefore counts as the same.
    const Meeting::State state = std::exchange(meeting.state, stored.state);
    std::optional<std::string> error = std::exchange(meeting.error, stored.error);
    const bool same = meeting == stored;
    // Put back before returning, because update() next compares these two fields to decide whether
    // the state file needs writing.
    meeting.state = state;
    meeting.error = std::move(error);
    return same;
}

}  // namespace

// Published entries are immutable, so an edit swaps one pointer in a copy of the list and shares
// the others. The index is not checked: the caller must have it from the current list.
void MeetingStore::replaceAt(std::size_t index, Meeting meeting) {
    std::vector<MeetingList::Entry> entries = meetings_.get().entries();
    entries[index] = std::make_shared<const Meeting>(std::move(meeting));
    meetings_.set(MeetingList(std::move(entries)));
}

// An index past the end is cut to the size: 9 in a list of three becomes 3, which appends.
void MeetingStore::insertAt(std::size_t index, Meeting meeting) {
    std::vector<MeetingList::Entry> entries = meetings_.get().entries();
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(std::min(index, entries.size())),
                   std::make_shared<const Meeting>(std::move(meeting)));
    meetings_.set(MeetingList(std::move(entries)));
}

// Hands out a shared pointer, so the caller's entry outlives its replacement in the list; null for
// an unknown id.
MeetingList::Entry MeetingStore::entry(const UUID& id) const {
    const std::optional<std::size_t> index = meetings_.get().indexOf(id);
    return index ? meetings_.get().entries()[*index] : nullptr;
}

// Publishes the meeting at once and then picks the smallest write that covers the change: the
// document when content differs, the state file when only state or error does, otherwise none. An
// unknown id is ignored.
void MeetingStore::update(Meeting meeting, SaveTiming timing) {
    // Kept alive here: replacing it below frees the stored copy.
    const MeetingList::Entry stored = entry(meeting.id);
    if (!stored) return;
    // Runs before the comparison, so whatever it changes in the links is counted and recorded as
    // part of this edit.
    if (meeting.enhancedNotes != stored->enhancedNotes) {
        meeting.refreshEvidenceOrphans(MeetingReading::legacyServices().evidenceClaims, now());
    }
    const bool contentChanged = !sameContentAsStored(meeting, *stored);
    if (contentChanged) MeetingChanges::recordChanges(meeting, *stored, deviceID_, now());
    // Read before the meeting is moved into the list. It matters only without a content change,
    // since a document's job carries the local state along.
    const bool localStateChanged = meeting.state != stored->state || meeting.error != stored->error;
    const UUID id = meeting.id;
    replaceAt(*meetings_.get().indexOf(id), std::move(meeting));
    if (contentChanged && timing == SaveTiming::coalesced) {
        scheduleSave(id);
    } else if (contentChanged) {
        // The save below covers what was waiting, so a leftover id would only write the same
        // document again when the timer fires.
        pendingSaveIDs_.erase(id);
        save(id);
    } else if (localStateChanged) {
        saveLocalState(id);
    }
}

// Runs `change` on a private copy and passes it to update(). The result holds the entries before
// and after, which is what revert() needs; for an unknown id `change` does not run.
std::optional<MeetingStore::Change> MeetingStore::modify(const UUID& id, const std::function<void(Meeting&)>& change,
                                                         SaveTiming timing) {
    MeetingList::Entry before = entry(id);
    if (!before) return std::nullopt;
    Meeting changed = *before;
    change(changed);
    update(std::move(changed), timing);
    // The new entry is read back from the list because update() may have refreshed links and
    // recorded changes in it.
    return Change{.before = std::move(before), .after = entry(id)};
}

// Undoes a modify() only while the content is still what it left; a later edit or a removal makes
// it return false.
bool MeetingStore::revert(const Change& change, SaveTiming timing) {
    const Meeting* current = meeting(change.after->id);
    if (!current) return false;
    // The entry itself still in the list: nothing changed since.
    if (current != change.after.get() && !MeetingChanges::hasSameContent(*current, *change.after)) return false;
    Meeting restored = *change.before;
    // Only content goes back. State and error may have moved on since the change, so the current
    // ones are kept. The result goes through update() and is saved like any other edit.
    restored.state = current->state;
    restored.error = current->error;
    update(std::move(restored), timing);
    return true;
}

// The counterpart of update() for callers that need the result: the document is written first, and
// the list changes only if that worked. Unknown meetings and unchanged content return success
// without a write.
std::expected<void, StorageError> MeetingStore::commit(Meeting meeting) {
    const MeetingList::Entry stored = entry(meeting.id);
    if (!stored) return {};
    if (meeting.enhancedNotes != stored->enhancedNotes) {
        meeting.refreshEvidenceOrphans(MeetingReading::legacyServices().evidenceClaims, now());
    }
    if (sameContentAsStored(meeting, *stored)) return {};
    MeetingChanges::recordChanges(meeting, *stored, deviceID_, now());
    if (std::expected<void, StorageError> written = writeMeetingNow(meeting); !written) {
        logFailure("meeting", written.error());
        storageError_.set("Could not save meeting: " + written.error().message());
        return written;
    }
    pendingSaveIDs_.erase(meeting.id);
    replaceAt(*meetings_.get().indexOf(meeting.id), std::move(meeting));
    storageError_.set(std::nullopt);
    return {};
}

// The new settings take effect only once written; after a failure the old ones stay in use.
std::expected<void, StorageError> MeetingStore::commitSettings(AppSettings settings) {
    std::expected<std::vector<MeetingRepository::DocumentSaved>, StorageError> written =
        SettingsDocuments::write(repository_, services_.files, settings, settingsFileIsLegacy_);
    if (!written) {
        logFailure("settings", written.error());
        storageError_.set("Could not save settings: " + written.error().message());
        return std::unexpected(std::move(written.error()));
    }
    settings_.set(std::move(settings));
    storageError_.set(std::nullopt);
    showSaveNotices(*written);
    return {};
}

// The ids form a set, so several edits of one meeting before the timer fires lead to one write.
// While saves are held they only gather.
void MeetingStore::scheduleSave(const UUID& id) {
    pendingSaveIDs_.insert(id);
    if (!savesHeld_) saveTimer_.request();
}

void MeetingStore::writePendingSaves() {
    saveTimer_.cancel();
    if (savesHeld_) return;
    // Emptied in one step before the loop, since save() can itself add to the set. While saves are
    // held the line above returns first, and the ids stay pending.
    const std::set<UUID> taken = std::exchange(pendingSaveIDs_, {});
    for (const UUID& id : taken) save(id);
}

void MeetingStore::flushPendingSaves() {
    writePendingSaves();
    // What failed before is tried again here too: a quit must not leave it behind unwritten.
    writeUnsaved();
    // Outcomes of the writes queued above arrive only here, so unsaved_ tells what is really
    // missing only after this call.
    finishWrites();
    if (unsaved_.get().empty()) return;
    services_.log.log(
        DiagnosticCategory::storage, "save.unsaved", DiagnosticLevel::error,
        {{DiagnosticField::count, DiagnosticValue::integer(static_cast<std::int64_t>(unsaved_.get().size()))}});
}

void MeetingStore::writeUnsaved() {
    // Walks a copy, because the loop changes unsaved_. A meeting that is tried again keeps its
    // mark until its outcome arrives.
    const std::map<UUID, UnsavedMeeting> unsaved = unsaved_.get();
    for (const auto& [id, failure] : unsaved) {
        if (!meeting(id)) {
            // Removed since: nothing of it is left to write.
            std::map<UUID, UnsavedMeeting> left = unsaved_.get();
            left.erase(id);
            unsaved_.set(std::move(left));
        } else if (failure.document) {
            pendingSaveIDs_.erase(id);
            save(id);
        } else {
            saveLocalState(id);
        }
    }
    // The retries above are only queued, so this holds when nothing was marked or every marked
    // meeting has been removed.
    if (unsaved_.get().empty()) saveRetry_.recovered();
}

void MeetingStore::markUnsaved(const UUID& id, const StorageError& error, bool document) {
    std::map<UUID, UnsavedMeeting> unsaved = unsaved_.get();
    const auto known = unsaved.find(id);
    // A failed state write leaves a failed document as it was: the document is what is missing.
    const bool failedDocument = document || (known != unsaved.end() && known->second.document);
    // The newest error replaces the earlier one, while the document flag can only go from false to
    // true here; markSaved() is what clears it.
    unsaved.insert_or_assign(id, UnsavedMeeting{.error = error, .document = failedDocument});
    unsaved_.set(std::move(unsaved));
    saveRetry_.failed();
}

void MeetingStore::markSaved(const UUID& id, bool document) {
    const auto known = unsaved_.get().find(id);
    // Writing the state alone does not settle a failed document. After a document failure, a
    // successful state write leaves the mark, and only a document write removes it.
    if (known == unsaved_.get().end() || (known->second.document && !document)) return;
    std::map<UUID, UnsavedMeeting> unsaved = unsaved_.get();
    unsaved.erase(id);
    unsaved_.set(std::move(unsaved));
    if (unsaved_.get().empty()) saveRetry_.recovered();
}

void MeetingStore::finishWrites() { writer_->finish(); }

// Gives the state to write, or nothing when an equal one was already handed over. It also records
// the state as saved, so call it only for a job that really goes to the writer.
std::optional<MeetingLocalState> MeetingStore::nextLocalState(const Meeting& meeting) {
    const MeetingLocalState state{.state = meeting.state, .error = meeting.error};
    const auto saved = savedLocalStates_.find(meeting.id);
    if (saved != savedLocalStates_.end() && saved->second == state) return std::nullopt;
    // What the disk will hold; a failed write takes it back (delivered()).
    savedLocalStates_.insert_or_assign(meeting.id, state);
    return state;
}

void MeetingStore::save(const UUID& id) {
    const MeetingList::Entry meeting = entry(id);
    if (!meeting) return;
    // Checked before nextLocalState(), which would otherwise record a state as saved that no job
    // carries.
    if (savesHeld_) {
        pendingSaveIDs_.insert(id);
        return;
    }
    writer_->write({.id = id, .meeting = meeting, .state = nextLocalState(*meeting)});
}

void MeetingStore::saveLocalState(const UUID& id) {
    const MeetingList::Entry meeting = entry(id);
    // A held state is not queued for later, but it is not recorded as saved either, so the next
    // save of the meeting includes it.
    if (!meeting || savesHeld_) return;
    if (std::optional<MeetingLocalState> state = nextLocalState(*meeting)) {
        writer_->write({.id = id, .meeting = nullptr, .state = std::move(state)});
    }
}

// Waits for the write, behind everything queued. A failed document is returned to the caller and
// is neither marked unsaved nor put in storageError_ here.
std::expected<void, StorageError> MeetingStore::writeMeetingNow(const Meeting& meeting) {
    MeetingWriter::Outcome outcome = writer_->writeNow(
        {.id = meeting.id, .meeting = std::make_shared<const Meeting>(meeting), .state = nextLocalState(meeting)});
    std::expected<void, StorageError> written = *outcome.meeting;
    // Cleared so that delivered() handles only the state. If the document failed, the state has no
    // result, and delivered() forgets it so that the next save writes it.
    outcome.meeting.reset();
    // Before the state's outcome, which may mark the meeting again.
    if (written) markSaved(meeting.id, true);
    delivered(outcome);
    if (written) markCurrentVersion(meeting.id);
    return written;
}

// Raises the version of the listed meeting after its document was written. It does nothing for a
// meeting not in the list yet, or one already at the current version or above.
void MeetingStore::markCurrentVersion(const UUID& id) {
    const std::optional<std::size_t> index = meetings_.get().indexOf(id);
    if (!index || meetings_.get()[*index].schemaVersion >= SchemaVersion::current) return;
    Meeting current = meetings_.get()[*index];
    current.schemaVersion = SchemaVersion::current;
    replaceAt(*index, std::move(current));
}

void MeetingStore::delivered(const MeetingWriter::Outcome& outcome) {
    if (outcome.meeting) {
        if (*outcome.meeting) {
            storageError_.set(std::nullopt);
            markCurrentVersion(outcome.id);
        } else {
            logFailure("meeting", outcome.meeting->error());
            storageError_.set("Could not save meeting: " + outcome.meeting->error().message());
            markUnsaved(outcome.id, outcome.meeting->error(), true);
        }
    }
    if (outcome.state && !(outcome.stateWritten && *outcome.stateWritten)) {
        // Not on disk: the next save of this meeting writes the state again.
        const auto saved = savedLocalStates_.find(outcome.id);
        // Forgets the state only if it is still the latest handed over. If A fails while B is
        // already queued, the record says B and must stay.
        if (saved != savedLocalStates_.end() && saved->second == *outcome.state) savedLocalStates_.erase(saved);
    }
    if (outcome.stateWritten && !*outcome.stateWritten) {
        logFailure("state", outcome.stateWritten->error());
        storageError_.set("Could not save meeting state: " + outcome.stateWritten->error().message());
        markUnsaved(outcome.id, outcome.stateWritten->error(), false);
    } else if (outcome.meeting ? outcome.meeting->has_value() : outcome.stateWritten.has_value()) {
        // Reached when the document was written, or the state in a job without one, and the state
        // did not fail. A failed document was marked above and gets here neither way.
        markSaved(outcome.id, outcome.meeting.has_value());
    }
}

// Written directly on the calling thread, not through the writer. A failure is shown but not
// entered in unsaved_, so the folders are tried again by the next folder edit or retrySaving().
void MeetingStore::saveFolders() {
    if (savesHeld_) return;
    std::expected<MeetingRepository::DocumentSaved, StorageError> written = repository_.writeFolders(folders_.get());
    if (written) {
        storageError_.set(std::nullopt);
        showSaveNotices({*written});
        return;
    }
    logFailure("folders", written.error());
    storageError_.set("Could not save folders: " + written.error().message());
}

// Writes settings, folders and every listed meeting again, waiting for each. One failure does not
// stop the rest.
void MeetingStore::retrySaving() {
    saveTimer_.cancel();
    // Every meeting is written below, so pending ids would only repeat that work.
    pendingSaveIDs_.clear();
    finishWrites();
    std::vector<std::string> failures;
    std::vector<MeetingRepository::DocumentSaved> notices;
    if (std::expected<std::vector<MeetingRepository::DocumentSaved>, StorageError> written =
            SettingsDocuments::write(repository_, services_.files, settings_.get(), settingsFileIsLegacy_);
        !written) {
        failures.push_back("settings: " + written.error().message());
    } else {
        std::ranges::move(*written, std::back_inserter(notices));
    }
    if (std::expected<MeetingRepository::DocumentSaved, StorageError> written =
            repository_.writeFolders(folders_.get());
        !written) {
        failures.push_back("folders: " + written.error().message());
    } else {
        notices.push_back(std::move(*written));
    }
    showSaveNotices(notices);
    // The list as it stands now: a write may replace an entry (the version mark).
    const MeetingList list = meetings_.get();
    for (const Meeting& meeting : list) {
        if (std::expected<void, StorageError> written = writeMeetingNow(meeting); !written) {
            failures.push_back(OutsideText::isolated(meeting.title) + ": " + written.error().message());
        }
    }
    // Only the first failure is shown, in the order settings, folders, meetings; the log gets the
    // full count. Without failures the earlier error is cleared.
    storageError_.set(failures.empty() ? std::nullopt : std::optional("Could not save " + failures.front()));
    const int count = static_cast<int>(failures.size());
    services_.log.log(DiagnosticCategory::storage, "save.retried",
                      count > 0 ? DiagnosticLevel::error : DiagnosticLevel::info,
                      {{DiagnosticField::count, DiagnosticValue::integer(count)}});
}

}  // namespace nolt
