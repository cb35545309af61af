// The app's writer and loader of the library folder. It knows where every file of the library
// lies, reads documents with a fallback to their backup copy and a notice for the person,
// writes them atomically while keeping the previous readable version as the backup, keeps a
// one-time copy of a version 1 document before its first rewrite, keeps each meeting's
// device-local state apart from the synced document, and deletes meetings by leaving a
// tombstone in their folder.
//
// Every folder it makes has its parent synced, so a power loss cannot drop a folder whose
// files were synced; "local/" must be a real folder, never a symbolic link. What it creates is
// private (folders 0700, files 0600) whatever the umask.
//
// A meeting folder that leads out of the library through a link (MeetingFolderLinks.h) is never
// loaded, written into or emptied: loading gives the notice of an unreadable "meeting.json" for
// it, writing fails (symbolicLink), and deleting removes the link itself, never what it names,
// before it leaves the tombstone in a real folder of that name.
//
// Layout below `root` (<ID>: the identifier's upper-case text):
//   meetings/<ID>/meeting.json, meeting.backup.json, meeting.v1.json, tombstone.json
//   folders.json (+ folders.backup.json), settings.json (+ settings.backup.json, settings.v1.json)
//   local/device-settings.json (+ .backup.json), local/meeting-state/<ID>.json,
//   local/library.lock (the write lock)
//
// One writer: openForWriting() takes the library's write lock (LibraryWriteLock.h) and refuses
// while another process holds it. Until it succeeds, every writing operation fails with
// notOpenForWriting, and loading only reads: it restores no backup and finishes no deletion
// (the next load after opening does both). Copies of a repository share its lock.
//
// Documents this version cannot read are never lost: one of a newer version is neither
// restored over from its backup nor overwritten, and a damaged one without a readable backup is
// first kept aside under a dated name beside it (DamagedFile.h), then written anew. A meeting
// folder whose name spells the identifier in another letter case is found and used
// (MeetingFolderLookup.h); no second folder is made for it.
//
// A value holding the root, the FileSystem (which must outlive it) and the shared lock; it keeps
// no cache. Loading and writing run on the meeting store's thread (a load may add reader
// threads of its own, which it joins before it returns); the path operations on any thread.
// Other programs read the same files through LibraryReader, relying on the atomic replacement
// of every document.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONCodec.h"
#include "core/model/Meeting.h"
#include "core/storage/DocumentCoding.h"
#include "core/storage/FolderDirectory.h"
#include "core/storage/LibraryReader.h"
#include "core/storage/LibraryWriteLock.h"
#include "core/storage/MeetingLocalState.h"
#include "core/storage/StorageError.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nolt {

class MeetingRepository {
public:
    using Path = std::filesystem::path;

    // Every meeting of the library, as loadMeetings() found it.
    struct Library {
        // Readable, not deleted meetings in listing order, device-local state applied. Each is
        // held on its own, made on the thread that read it, so that a caller can share the
        // meetings (as MeetingList entries) without moving one of them again.
        std::vector<std::shared_ptr<Meeting>> meetings;
        // The local states found and read, by meeting identifier.
        std::map<UUID, MeetingLocalState> localStates;
        // Meetings whose folder holds a readable tombstone.
        std::set<UUID> deletedMeetingIDs;
        // Restore, could-not-read and replaced-character notices, in the order met, each naming
        // its meeting.
        std::vector<std::string> notices;
        // The names of the folders of "meetings/" that hold neither a meeting document (nor its
        // backup) nor a tombstone: what an interrupted import or recording can leave.
        std::vector<std::string> foldersWithoutMeeting;
        // The fingerprint the "meeting.json" of each meeting had when it was opened to be read,
        // for the meetings read straight from that file: as long as the file keeps it, the
        // meeting is what the file holds. Of two folders with one identifier, the one read last.
        std::map<UUID, LibraryReader::Fingerprint> fingerprints;
        // The names of the folders whose "meeting.json" was left unread for its size (see
        // loadMeetings), for loadMeetingsIn.
        std::vector<std::string> later;
    };

    // A document read with its backup: the value when one of the two could be used, and the
    // notice for the person when the backup was used or neither could be.
    template <class Document>
    struct Decoded {
        std::optional<Document> value;
        std::optional<std::string> notice;
    };

    struct LoadedFolders {
        FolderDirectory value;
        std::optional<std::string> notice;
    };

    // A document written: the notice for the person when the file in its place could not be
    // read and was kept aside, naming the copy, with the notice of reading it that this one
    // makes out of date (that the file could not be read).
    struct DocumentSaved {
        std::optional<std::string> notice;
        std::optional<std::string> outdated;
    };

    // Whether the bytes of a document decode as its type.
    using DocumentCheck = std::function<bool(std::string_view bytes)>;

    // "$XDG_DATA_HOME/Nolt" when that variable holds an absolute path, else
    // "$HOME/.local/share/Nolt" (the home folder from the password database when HOME is unset).
    static Path defaultRoot();

    explicit MeetingRepository(Path root, FileSystem& files);

    // Takes the library's write lock (creating "local/" when missing). Fails with libraryInUse,
    // whose sentence is for the person, while another process has the library open for writing.
    [[nodiscard]] std::expected<void, StorageError> openForWriting();
    bool isOpenForWriting() const { return writeLock_ != nullptr; }

    // --- Paths ------------------------------------------------------------------------------

    const Path& root() const { return root_; }
    Path meetingsRoot() const { return root_ / "meetings"; }
    Path localDirectory() const { return root_ / "local"; }
    Path settingsURL() const { return root_ / "settings.json"; }
    Path foldersURL() const { return root_ / "folders.json"; }
    Path deviceSettingsURL() const { return localDirectory() / "device-settings.json"; }

    // The meeting's folder: an existing one whatever the letter case of its name, else
    // "meetings/<ID>" (not created).
    Path directory(const UUID& meetingID) const;
    // "local/meeting-state", which holds every meeting's device-local state.
    Path localStateFolder() const;
    // Where an import puts a new meeting together before moving it in whole with its document:
    // a hidden folder of "meetings/" (which the loading skips) named with this prefix.
    static constexpr std::string_view importStagingPrefix = ".nolt-import-";
    Path importStagingFolder(const UUID& meetingID) const {
        return meetingsRoot() / (std::string(importStagingPrefix) + meetingID.text());
    }
    Path localStateURL(const UUID& meetingID) const;
    // A recording's or an attachment's file: the meeting's folder joined with the record's
    // relative path; nothing when that path is empty, absolute or climbs out of the folder, or
    // when a symbolic link on its way leads out of it (SafePath::joinInside: one look per step).
    std::optional<Path> audioURL(const Meeting& meeting, const AudioArtifact& artifact) const;
    std::optional<Path> attachmentURL(const Meeting& meeting, const MeetingAttachment& attachment) const;

    // "meeting.json" gives "meeting.backup.json"; "settings.json" gives "settings.v1.json".
    static Path backupURL(const Path& file);
    static Path legacyURL(const Path& file);

    // --- Documents --------------------------------------------------------------------------

    // Reads `file` with `read` (JSONElement -> std::expected<Document, JSONError>), falling back
    // to its backup, which is then put back in the file's place (when open for writing) with
    // the restore notice. Neither usable: the could-not-read notice when the file exists (it
    // stays untouched), else nothing. Only a file that was read and does not decode, or a
    // missing one, falls back: a failed read (EMFILE, EIO, EACCES, a file beyond the size
    // bound) gives no value and the could-not-read notice, and the file stays untouched. A
    // file of a newer version that cannot be read is never restored over: no value and the
    // could-not-read notice.
    template <class Document, class Read>
    Decoded<Document> decode(const Path& file, Read&& read) const {
        return decodeTaking<Document>(
            file, [&](std::string bytes) { return DocumentCoding::decodedTaking<Document>(std::move(bytes), read); });
    }
    template <JSONRecord Document>
    Decoded<Document> decode(const Path& file) const {
        return decodeTaking<Document>(
            file, [](std::string bytes) { return DocumentCoding::decodedTaking<Document>(std::move(bytes)); });
    }

    // Writes `bytes` to `file` atomically, first copying the current file to the backup when
    // it passes `check`, or passes it once its bad UTF-8 is replaced, and differs from `bytes`
    // (a retry of a save that reached the file keeps the backup it made). A current file that
    // does not pass is left unbacked when its backup passes; otherwise it is renamed aside to
    // its dated damaged name first (the result's notice names it), so that a damaged document
    // with no usable backup never blocks every later save nor is lost. One of a newer version
    // (newerDocument) or beyond the size bound (unreadableDocument) is never replaced. A current
    // file that cannot be read fails the write with that file error. A failed backup fails the
    // write and leaves the file unchanged.
    [[nodiscard]] std::expected<DocumentSaved, StorageError> writeWithBackup(std::string_view bytes, const Path& file,
                                                                             const DocumentCheck& check) const;
    template <JSONRecord Document>
    [[nodiscard]] std::expected<DocumentSaved, StorageError> writeWithBackup(std::string_view bytes,
                                                                             const Path& file) const {
        return writeWithBackup(
            bytes, file, [](std::string_view stored) { return DocumentCoding::decoded<Document>(stored).has_value(); });
    }

    // Copies `file` byte for byte to its "v1.json" name once: only when that copy does not exist
    // yet and the file is a JSON object without a "schemaVersion" key. Fails only when the copy
    // cannot be written.
    [[nodiscard]] std::expected<void, StorageError> preserveLegacyDocument(const Path& file) const;

    // --- Folders ----------------------------------------------------------------------------

    // "folders.json" as decode() reads it; an empty directory when neither copy can be used.
    LoadedFolders loadFolders() const;
    [[nodiscard]] std::expected<DocumentSaved, StorageError> writeFolders(const FolderDirectory& directory) const;

    // --- Meetings ---------------------------------------------------------------------------

    // Every meeting of "meetings/" (hidden entries skipped), with deletions finished and local
    // states applied; a folder that leads out of the library gives only its notice. Never
    // fails: an unlistable folder gives an empty library. A stop requested through `stop` (from
    // any thread) ends the reading after the meeting at hand, with the meetings read so far.
    // With `readers` above 1 that many threads read contiguous runs of the listing at once (a
    // large library is mostly decoding), only for a FileSystem that every thread may share; the
    // result is the same as one reader's, in listing order. `each`, when given, sees every
    // meeting read, its local state applied, with the meeting's folder, on the thread that read
    // it (so at once on several threads), before it joins the library: for work on each meeting
    // that should run beside the reading.
    // The folder of a meeting that `each` sees: directory() of its identifier, and the names in
    // it, hidden ones included (listFolder's list; none when it cannot be listed). A folder read
    // under the identifier's own name is listed through the descriptor that read the meeting.
    struct MeetingFolder {
        Path path;
        std::vector<std::string> names;
        // The folder as the load opened it, when it is still held: looks into it go through
        // its descriptor (FileSystem::statusIn).
        std::optional<OpenFolder> opened;
    };
    using EachMeeting = std::function<void(Meeting&, const MeetingFolder&)>;
    // A folder whose "meeting.json" holds `laterFrom` bytes or more is not read but named in
    // Library::later, so that a caller can list the others first.
    Library loadMeetings(std::stop_token stop = {}, unsigned readers = 1, const EachMeeting& each = {},
                         std::uint64_t laterFrom = std::numeric_limits<std::uint64_t>::max()) const;
    // The meetings of the named folders of "meetings/", as loadMeetings reads them, on this thread.
    Library loadMeetingsIn(std::span<const std::string> names, std::stop_token stop, const EachMeeting& each) const;

    // The document a writer last wrote, for a writer that saves the same meeting again and
    // again: a current file holding exactly these bytes is known to decode (they were encoded
    // from a meeting), so backing it up needs no second decoding of a large document.
    struct WrittenMeeting {
        std::optional<UUID> id;
        std::string bytes;
    };

    // Writes the meeting's document into its folder (created when missing), after the legacy
    // copy for a meeting read as version 1, backing up the previous readable document. With
    // `last`, a current file equal to it counts as readable, and it becomes this write's
    // document (nothing after a failure). A damaged document kept aside goes unannounced: the
    // loaded library never holds a meeting whose document was unreadable, so only a document
    // damaged behind the app's back since the load meets this.
    [[nodiscard]] std::expected<void, StorageError> writeMeeting(const Meeting& meeting,
                                                                 WrittenMeeting* last = nullptr) const;

    // Writes the meeting's document into `staged` (an importStagingFolder) and moves that
    // folder in whole as "meetings/<ID>": the meeting appears with every file it names, or not
    // at all. Never replaces a folder already there.
    [[nodiscard]] std::expected<void, StorageError> installStaged(const Meeting& meeting, const Path& staged) const;

    // Writes "local/meeting-state/<ID>.json" atomically.
    [[nodiscard]] std::expected<void, StorageError> writeLocalState(const MeetingLocalState& state,
                                                                    const UUID& meetingID) const;

    // writeLocalState of many meetings with two syncs in all (FileSystem::replaceEachAtomicallyIn):
    // the result says, a state at a time in the order given, whether it is on disk.
    [[nodiscard]] std::vector<std::expected<void, StorageError>> writeLocalStates(
        std::span<const std::pair<UUID, MeetingLocalState>> states) const;

    // Writes the meeting's tombstone, then removes every other entry of its folder (stopping at
    // the first failure, which is returned; the meeting counts as deleted from the tombstone on)
    // and its local state (failures ignored).
    [[nodiscard]] std::expected<void, StorageError> deleteMeeting(const UUID& meetingID, std::string_view deviceID,
                                                                  Timestamp at) const;

private:
    // What a document's text gave, read by decode.
    enum class Reading { accepted, refused, newerVersion };
    // Reads a document's text, which it takes, so that the text can be released before the
    // document's records are made.
    using DocumentRead = std::function<Reading(std::string bytes)>;

    // The notice of reading `file` (see decode); `read` takes the text of the file and then,
    // when the file's does not decode, of its backup.
    std::optional<std::string> readDocument(const Path& file, const DocumentRead& read) const;
    // decode, each text read by `take` (std::string -> TakenRecord<Document>).
    template <class Document, class Take>
    Decoded<Document> decodeTaking(const Path& file, Take&& take) const {
        Decoded<Document> result;
        result.notice = readDocument(file, [&](std::string bytes) {
            TakenRecord<Document> taken = take(std::move(bytes));
            result.value = std::move(taken.record);
            return result.value ? Reading::accepted : taken.newerVersion ? Reading::newerVersion : Reading::refused;
        });
        return result;
    }
    [[nodiscard]] std::expected<void, StorageError> ensureWritable() const;
    // Fails (symbolicLink) when the meeting folder `folder` is itself a link.
    [[nodiscard]] std::expected<void, StorageError> refuseLinkedFolder(const Path& folder) const;
    // Removes every entry of a deleted meeting's folder but its tombstone.
    [[nodiscard]] std::expected<void, FileError> emptyDeletedFolder(const Path& folder) const;
    // A meeting document that is not valid UTF-8, read with each bad sequence as U+FFFD; none
    // when it is valid UTF-8 or does not decode even so. Nothing is written.
    std::optional<Meeting> readWithReplacements(const Path& file) const;
    // The meetings of one run of the listing, added to `library`.
    void loadRun(std::span<const std::string> names, const std::stop_token& stop, const EachMeeting& each,
                 std::uint64_t laterFrom, Library& library) const;
    // The folder `each` sees for a meeting read from "meetings/<name>", whose names are `listed`
    // and which is `opened` when its reading listed and opened it.
    MeetingFolder folderOf(const Meeting& meeting, const std::string& name,
                           std::optional<std::vector<std::string>> listed, std::optional<OpenFolder> opened) const;
    // The loading step for one folder with a readable tombstone: true when it had one.
    bool finishDeletion(const Path& folder, Library& library) const;
    void applyLocalState(Meeting& meeting, Library& library) const;

    Path root_;
    FileSystem* files_;
    std::shared_ptr<const LibraryWriteLock> writeLock_;
};

}  // namespace nolt
