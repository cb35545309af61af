// The app's one in-memory owner of the library: the meetings, the folder list, the selected
// meeting and the settings, in front of the library folder (MeetingRepository). Every view and
// service reads them here and changes a meeting only through the store: modify() applies a
// change to the current copy (the path for views and services, so an older copy can never
// overwrite newer changes), update() hands over a whole copy (for the operations that make
// one). The edit operations (MeetingStoreEdits.cpp) add, remove and file meetings.
//
// Saving: a content change is handed to the writer (MeetingWriter: its own queue, so the main
// thread never waits for encoding or the disk) at once (`immediate`) or coalesced: the
// first coalesced change of an idle moment starts a timer of `coalescedSaveDelay` that later
// changes do not restart; every meeting changed meanwhile is written when it fires, when the
// selection changes, or when flushPendingSaves() is called (on deactivation, quit, before
// backups and before anything reads the library from disk). A change of only the device-local
// state (recording, processing, failed and its error) writes only
// "local/meeting-state/<ID>.json", never "meeting.json". Failures never reach the caller: they
// become `storageError` (one sentence) and a "save.failed" event, and memory keeps the change.
// A meeting whose write failed stays in `unsaved` and is written again by itself (SaveRetry:
// soon after space is freed, else after a growing wait) and at every flush, until a write of it
// succeeds.
//
// Opening: the constructor takes the library's write lock and starts loading on the worker
// pool (settings, folders, meetings, launch recovery, leftovers of interrupted work); the main
// thread stays free and the result is published when it is ready (`loading` turns false).
// Meetings added while loading are kept in front of the loaded ones. Destroying the store stops
// a load still under way after the meeting it reads, so that a quit never waits for it.
//
// Restore: holdSaves() writes what is pending and then holds every later write (edits stay in
// memory) until reload() replaces the library with what is on disk, dropping them, or
// resumeSaves() writes them after a restore that replaced nothing.
//
// Threads: the main thread (the loop's) only. The loop, pool, file system, trash, audio opener,
// log and engine facts must outlive the store; a load reads the library on up to four threads at once, which
// share the file system and the audio opener.
#pragma once

#include "app/base/Published.h"
#include "app/store/AppSettings.h"
#include "app/store/LibraryActivity.h"
#include "app/store/LibraryLoad.h"
#include "core/model/MeetingList.h"
#include "app/store/MeetingWriter.h"
#include "app/store/SaveRetry.h"
#include "app/store/TranscriptionEngineFacts.h"
#include "core/async/DelayedCall.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/base/UUID.h"
#include "core/capture/AudioFileOpener.h"
#include "core/diagnostics/ConstantText.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FileSystem.h"
#include "core/files/Trash.h"
#include "core/model/EvidenceLink.h"
#include "core/model/Meeting.h"
#include "core/model/MeetingCaptureMode.h"
#include "core/storage/ArchiveError.h"
#include "core/storage/FolderDirectory.h"
#include "core/storage/LibraryReader.h"
#include "core/storage/MeetingAttachmentFile.h"
#include "core/storage/MeetingLocalState.h"
#include "core/storage/MeetingRepository.h"
#include "core/storage/StorageError.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nolt {

class MeetingStore {
public:
    enum class SaveTiming { immediate, coalesced };

    struct Services {
        MainLoop& loop;
        // Where the library is read while loading.
        ThreadPool& workers;
        FileSystem& files;
        Trash& trash;
        AudioFileOpener& audio;
        DiagnosticLog& log;
        // Asked on the worker at every load: which transcription engines this machine has.
        const TranscriptionEngineFacts& engines;
    };

    // A change modify() made: the meeting before and after it, for undo (revert()). The
    // copies are the list's own shared entries, so keeping a change copies no meeting.
    struct Change {
        MeetingList::Entry before;
        MeetingList::Entry after;
    };

    // Opens the library at `root` (MeetingRepository::defaultRoot() when none) and starts
    // loading it. Never fails: problems end up in storageError and recoveryNotice.
    MeetingStore(Services services, std::optional<std::filesystem::path> root = std::nullopt,
                 double coalescedSaveDelay = 0.5);
    // Stops a load still reading the library: a quit never waits for a large one to be read.
    ~MeetingStore();
    MeetingStore(const MeetingStore&) = delete;
    MeetingStore& operator=(const MeetingStore&) = delete;

    // --- Published state --------------------------------------------------------------------

    // Every meeting, newest createdAt first after a load; changed only by the store.
    const Published<MeetingList>& meetings() const { return meetings_; }
    // The listed meetings that are still as the last load read them from their files, for a
    // reader of those files that then need not read them again (the search index's first sync).
    // Forgets the meetings changed or gone since.
    std::vector<LibraryLoad::AsRead> meetingsAsRead();
    const Published<AppSettings>& settings() const { return settings_; }
    const Published<std::optional<UUID>>& selectedID() const { return selectedID_; }
    // Soft-deleted folders included.
    const Published<FolderDirectory>& folders() const { return folders_; }
    // The last storage failure as one sentence; none after a successful write.
    const Published<std::optional<std::string>>& storageError() const { return storageError_; }
    // A meeting whose last write failed: why, and whether its document failed (else only its
    // device-local state).
    struct UnsavedMeeting {
        StorageError error;
        bool document = true;
        bool operator==(const UnsavedMeeting&) const = default;
    };
    // The meetings whose last write failed; each leaves once a write of it succeeds.
    const Published<std::map<UUID, UnsavedMeeting>>& unsaved() const { return unsaved_; }
    // The meeting's changes are on disk, or on their way: none failed since its last good write.
    bool isSaved(const UUID& id) const { return !unsaved_.get().contains(id); }
    // Every notice of the last reading (a restored backup, an unreadable file, replaced
    // characters), each naming its document and meeting; recoveryNotice() is them one a line.
    const Published<std::vector<std::string>>& recoveryNotices() const { return recoveryNotices_; }
    const Published<std::optional<std::string>>& recoveryNotice() const { return recoveryNotice_; }
    // Grows by one after every reload(), so views drop state of the library before.
    const Published<std::int64_t>& reloadGeneration() const { return reloadGeneration_; }
    // The backup or restore running; set by the backup runner.
    const Published<std::optional<LibraryActivity::Operation>>& libraryOperation() const { return libraryOperation_; }
    // The backup runner claims and frees the library through it.
    Published<std::optional<LibraryActivity::Operation>>& libraryOperation() { return libraryOperation_; }
    // True while the library is being read.
    const Published<bool>& loading() const { return loading_; }
    // True once a load has listed the library's meetings: all of them, or all but those whose
    // document is long, which join the list as they are read while loading() stays true.
    const Published<bool>& listed() const { return listed_; }
    // True while a finished load selects the newest meeting: the library's first value, not a
    // choice of the person's (observers of the selection ask during that notification).
    bool selectingLoaded() const { return selectingLoaded_; }

    // Saves both settings documents, also when the value is unchanged. While loading, the change
    // is shown at once and saved when the load is published, applied over the loaded settings.
    void setSettings(AppSettings settings);
    // Selecting another meeting (or none) writes pending coalesced saves.
    void select(std::optional<UUID> id);
    void clearStorageError() { storageError_.set(std::nullopt); }
    void clearRecoveryNotice();
    void setLibraryOperation(std::optional<LibraryActivity::Operation> operation) { libraryOperation_.set(operation); }

    const std::filesystem::path& root() const { return repository_.root(); }
    const MeetingRepository& repository() const { return repository_; }
    const std::string& deviceID() const { return deviceID_; }

    // The first meeting with `id`, or null; valid until the next change of the list.
    const Meeting* meeting(const UUID& id) const { return meetings_.get().find(id); }
    const Meeting* selected() const;

    // --- Saving -----------------------------------------------------------------------------

    // Replaces the meeting with the same id and saves it by `timing`; a meeting not in the
    // list is ignored.
    void update(Meeting meeting, SaveTiming timing);
    // Applies `change` to the current copy of meeting `id` and saves it by `timing`; nothing
    // when there is no such meeting.
    std::optional<Change> modify(const UUID& id, const std::function<void(Meeting&)>& change, SaveTiming timing);
    // Puts back `change.before` when the meeting's content is still `change.after`; false when
    // it changed since (or is gone), and nothing happens.
    bool revert(const Change& change, SaveTiming timing);
    // Replaces the meeting with the same id only once its document is on disk, for a caller
    // that must not report a change that was not saved: on a write error (also reported as
    // `storageError`) memory keeps the stored copy. A meeting not in the list is ignored.
    [[nodiscard]] std::expected<void, StorageError> commit(Meeting meeting);
    // The settings, likewise: published only once both documents are written.
    [[nodiscard]] std::expected<void, StorageError> commitSettings(AppSettings settings);
    // Writes every pending coalesced save and every meeting whose write failed, and waits until
    // everything handed to the writer is on disk: for deactivation, quit, backups and anything
    // that reads the library from disk. Meetings still not saved after it are logged
    // ("save.unsaved").
    void flushPendingSaves();
    // Waits until every write already handed to the writer is on disk, its outcome applied.
    void finishWrites();
    // Writes settings, folders and every meeting again after a storage error.
    void retrySaving();

    // --- Restore ----------------------------------------------------------------------------

    // Writes what is pending, then holds every write until reload() or resumeSaves().
    void holdSaves();
    // Writes the meetings changed while held, and lets writes through again.
    void resumeSaves();
    bool savesHeld() const { return savesHeld_; }
    // Forgets everything in memory (pending edits included, unwritten) and loads the library
    // from disk again; finishes when the new library is published.
    Task<void> reload();

    // --- Edits ------------------------------------------------------------------------------

    // A new draft meeting with the default template, first in the list, selected, saved.
    Meeting create(MeetingCaptureMode captureMode);
    [[nodiscard]] std::expected<void, StorageError> remove(const UUID& id);
    [[nodiscard]] std::expected<Meeting, MeetingArchive::ArchiveError> importArchive(
        const std::filesystem::path& bundle);
    // Puts a meeting that MeetingArchive::importMeeting installed in this library's meetings
    // folder first in the list and selects it: for an import whose copying ran off this thread.
    void insertArchived(Meeting meeting);
    // Saves an imported meeting and puts it in the list by its time. With `staged`, a folder
    // that holds the meeting's recordings (MeetingRepository::importStagingFolder), its
    // document is written there first and the folder moved in whole as the meeting's folder.
    [[nodiscard]] std::expected<void, StorageError> insertImported(
        Meeting meeting, bool select, const std::optional<std::filesystem::path>& staged = {});
    // The meetings with an import key not yet in the library; 0 while a backup or restore runs.
    int importExternalMeetings(std::vector<Meeting> meetings);
    void setAttachmentExtraction(std::optional<std::string> text, std::optional<std::string> note,
                                 const UUID& attachmentID, const UUID& meetingID);
    // Moves the attachment's file to the Trash and removes its record.
    [[nodiscard]] std::expected<void, MeetingAttachmentFile::AttachmentError> removeAttachment(const UUID& attachmentID,
                                                                                               const UUID& meetingID);
    std::optional<MeetingFolder> createFolder(std::string_view name);
    bool renameFolder(const UUID& id, std::string_view name);
    void deleteFolder(const UUID& id);
    void moveMeeting(const UUID& meetingID, std::optional<UUID> folderID);
    void setTags(const std::vector<std::string>& tags, const UUID& meetingID);
    std::map<UUID, std::string> folderNames() const;

    // Why a note rewrite was not committed.
    struct RewriteRefusal {
        // The sentence for the person; with `writeError` unset, the note changed, the meeting
        // is gone or a backup or restore runs.
        std::string message;
        std::optional<StorageError> writeError;
    };
    static constexpr std::string_view rewriteRefusedMessage =
        "The note changed or a library operation is active. Request a fresh rewrite.";
    // Replaces the AI notes with `replacement` only while they are exactly `expected`.
    [[nodiscard]] std::expected<Meeting, RewriteRefusal> commitNoteRewrite(
        const UUID& meetingID, std::string_view expected, std::string replacement,
        std::optional<std::vector<EvidenceLink>> restoringLinks);

private:
    // Publishes the notices of a load, and their text one a line.
    void showNotices(std::vector<std::string> notices);
    // Adds the notices of saves (a damaged document kept aside) to those shown, each in place of
    // the notice it makes out of date.
    void showSaveNotices(const std::vector<MeetingRepository::DocumentSaved>& saves);
    Task<void> load(bool firstLoad);
    // Hands a new device identity's record to the writer, once.
    void keepNewIdentity();
    // What every reading of a load is asked with (the threads and the later bound are loadJob's).
    LibraryLoad::Request loadRequest(bool firstLoad) const;
    std::move_only_function<LibraryLoad::Result()> loadJob(bool firstLoad) const;
    // The worker's reading of the meetings a load left for later (LibraryLoad::readLater).
    std::move_only_function<LibraryLoad::Result()> laterJob(bool firstLoad, std::vector<std::string> names) const;
    // Lists what a load read; with `complete` false the meetings it left for later are still to
    // come (publishLater), and the load is not finished yet.
    void publishLoaded(LibraryLoad::Result result, bool complete);
    // Adds the meetings read later to the list, each in its place, and finishes the load.
    void publishLater(LibraryLoad::Result later);
    // Logs the load, selects the newest meeting unless the person chose one in the list shown
    // meanwhile, and ends loading().
    void finishLoad();
    // Hands what migration and launch recovery changed to the writer, after the list is shown:
    // documents one a job, device-local states alone in batches (MeetingWriter::writeStates).
    void saveRecovered(const std::vector<LibraryLoad::ToSave>& toSave);
    MeetingList::Entry entry(const UUID& id) const;
    // Hands the meeting's document (and its state when it changed) to the writer.
    void save(const UUID& id);
    void saveLocalState(const UUID& id);
    // Writes the document (and state) after everything queued, and waits for it.
    [[nodiscard]] std::expected<void, StorageError> writeMeetingNow(const Meeting& meeting);
    // The state to write for `meeting`, recorded as written; none when the disk has it.
    std::optional<MeetingLocalState> nextLocalState(const Meeting& meeting);
    void delivered(const MeetingWriter::Outcome& outcome);
    void markUnsaved(const UUID& id, const StorageError& error, bool document);
    // A write of the meeting's document (and its state) or, with `document` false, of its state
    // alone succeeded.
    void markSaved(const UUID& id, bool document);
    // Hands every meeting whose write failed to the writer again.
    void writeUnsaved();
    void markCurrentVersion(const UUID& id);
    void writePendingSaves();
    void saveFolders();
    void saveSettings();
    void scheduleSave(const UUID& id);
    // Replaces the entry at `index` with `meeting`, or inserts it there.
    void replaceAt(std::size_t index, Meeting meeting);
    void insertAt(std::size_t index, Meeting meeting);
    void logFailure(ConstantText kind, const StorageError& error) const;
    // Stamps a copy for writing by this machine now.
    Meeting stamped(Meeting meeting) const;
    Timestamp now() const { return services_.loop.clock().now(); }

    Services services_;
    MeetingRepository repository_;
    std::string deviceID_;
    // A new identity's record, until the first load has read the library.
    std::optional<std::string> unkeptIdentity_;

    Published<MeetingList> meetings_;
    Published<AppSettings> settings_;
    // The settings shown before the first change made while loading; the load applies the
    // change over what it read.
    std::optional<AppSettings> settingsBeforeLoadChange_;
    Published<std::optional<UUID>> selectedID_;
    bool selectingLoaded_ = false;
    Published<FolderDirectory> folders_;
    Published<std::optional<std::string>> storageError_;
    Published<std::map<UUID, UnsavedMeeting>> unsaved_;
    Published<std::vector<std::string>> recoveryNotices_;
    Published<std::optional<std::string>> recoveryNotice_;
    Published<std::int64_t> reloadGeneration_{0};
    Published<std::optional<LibraryActivity::Operation>> libraryOperation_;
    Published<bool> loading_{false};
    Published<bool> listed_{false};
    // The person chose a meeting in the list shown before the load ended (listed_).
    bool chosenWhileListed_ = false;
    // What the load being finished has read so far, for its log line.
    struct LoadCounts {
        int meetings = 0;
        int migrated = 0;
        int recovered = 0;
        std::int64_t notices = 0;
    };
    LoadCounts loadCounts_;

    std::set<UUID> pendingSaveIDs_;
    std::map<UUID, MeetingLocalState> savedLocalStates_;
    // The meetings of the last load with their files' fingerprints (meetingsAsRead); not owned,
    // so an edited meeting's copy as read is freed with it.
    std::unordered_map<UUID, std::pair<LibraryReader::Fingerprint, std::weak_ptr<const Meeting>>> asRead_;
    bool settingsFileIsLegacy_ = false;
    bool savesHeld_ = false;
    // Counts loads, so that the result of one superseded by a reload is dropped.
    std::uint64_t loadTicket_ = 0;
    // Requested by the destructor; every load's job looks for it.
    std::stop_source stopping_;

    std::unique_ptr<MeetingWriter> writer_;
    DelayedCall saveTimer_;
    SaveRetry saveRetry_;
    TaskScope tasks_;
};

}  // namespace nolt
