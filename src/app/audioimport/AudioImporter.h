// Turns one planned import into meeting audio of the library: checks every file (hash, earlier
// imports, media probe, WAVE metadata), copies or converts each track into the meeting's
// folder under a hidden partial name that is moved to "imported-<UUID>.<ext>" when complete,
// fingerprints it, takes over WAVE cue markers and a provided transcript, writes the meeting
// through the store (a new meeting, or more recordings of an existing one) and records every
// file in the import ledger, so that a file offered again is recognised. A failed import
// removes every file it made, and the meeting folder when it made that too.
//
// Threads: the main thread (the store's). perform() runs there between its waits; reading,
// hashing, probing, copying, converting and fingerprinting run on the worker pool. Keeps no
// state between calls. The services must outlive the importer and its tasks.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/audioimport/ImportLedger.h"
#include "app/audioimport/ImportPlan.h"
#include "app/audioimport/ImportStart.h"
#include "app/store/MeetingStore.h"
#include "core/async/Task.h"
#include "core/async/ThreadPool.h"
#include "core/base/Clock.h"
#include "core/base/UUID.h"
#include "core/capture/AudioFileOpener.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"
#include "core/storage/StorageError.h"
#include "core/text/TimeZone.h"
#include "segments/ImportError.h"

namespace nolt {

class AudioImporter {
public:
    enum class Stage { checking, copying, extracting, finishing };

    struct Outcome {
        enum class Kind { imported, duplicate, failed };
        Kind kind = Kind::imported;
        std::optional<UUID> meetingID;
        // For failed: the sentence the person reads.
        std::string failure;

        static Outcome imported(UUID id) { return {Kind::imported, id, {}}; }
        static Outcome duplicate(UUID id) { return {Kind::duplicate, id, {}}; }
        static Outcome failed(std::string sentence) { return {Kind::failed, std::nullopt, std::move(sentence)}; }
        bool operator==(const Outcome&) const = default;
    };

    // What perform() fails with: the import's own sentence, the file system's error (folder,
    // copy, move, a full disk during conversion) or the store's write error.
    using Failure = std::variant<ImportError, FileError, StorageError>;
    static std::string message(const Failure& failure);

    struct Services {
        MeetingStore& store;
        FileSystem& files;
        AudioFileOpener& audio;
        ThreadPool& workers;
        const Clock& clock;
    };

    AudioImporter(Services services, TimeZone timeZone);

    const std::filesystem::path& ledgerURL() const { return ledgerURL_; }

    // Imports `plan` into a new meeting, or into the meeting `attachTo`; `allowDuplicate`
    // imports files imported before; a new meeting is opened when `start` says so. `progress`
    // is called on the main thread at each stage.
    Task<std::expected<Outcome, Failure>> perform(ImportPlan plan, std::optional<UUID> attachTo, bool allowDuplicate,
                                                  ImportLedger::Via via, ImportStart start,
                                                  std::function<void(Stage)> progress);

    // The meeting a file with this SHA-256 was imported into (by the ledger on disk), else the
    // first meeting holding a recording with that hash, removed ones included.
    std::optional<UUID> existingMeeting(std::string_view sha256) const;

    // The file's SHA-256, taken from the ledger while its size and modification date are
    // unchanged, else read on the pool and recorded in `ledger`. unreadable when it cannot be read.
    Task<std::expected<std::string, ImportError>> hash(std::filesystem::path file, ImportLedger& ledger);

private:
    struct Prepared;
    struct Pass;

    // The import's steps, in the order perform() takes them.
    // An added import's meeting must exist and not be recording.
    std::optional<Failure> refusedTarget(const Pass& pass) const;
    // Hashes and probes every file of the plan; a duplicate or a failure ends the import.
    Task<std::optional<std::expected<Outcome, Failure>>> prepare(Pass& pass);
    // The meeting's folder, or for a new meeting its hidden staging folder.
    std::optional<Failure> makeFolder(Pass& pass);
    // The meeting's title and start from the plan, the files' own metadata and their dates.
    void nameMeeting(Pass& pass);
    // Copies or converts each recording into the folder (copyRecording); a failure removes
    // what was made.
    Task<std::optional<Failure>> copyRecordings(Pass& pass);
    Task<std::optional<Failure>> copyRecording(Pass& pass, std::size_t index);
    // The provided transcript and the recordings' markers.
    Task<void> readProvided(Pass& pass);
    void addProvided(const Pass& pass, Meeting& meeting) const;
    // The recordings join the meeting they were added to, or a new meeting is inserted.
    std::optional<Failure> addToMeeting(Pass& pass);
    std::optional<Failure> insertMeeting(Pass& pass);
    // Records each imported file in the ledger.
    void record(Pass& pass);

    // The meeting of `ledger`'s entry for `sha256` when the store holds it, else the first
    // meeting holding a recording with that hash.
    std::optional<UUID> meetingHolding(std::string_view sha256, const ImportLedger& ledger) const;
    // Names the complete copy `partial` as `final` in `folder`, durably; the failure, if any.
    std::optional<Failure> moveIn(const std::filesystem::path& partial, const std::filesystem::path& final,
                                  const std::filesystem::path& folder);
    // Removes `made` (the files of a failed call) and the folder when the call made it.
    void cleanUp(const std::vector<std::filesystem::path>& made, const std::filesystem::path& folder,
                 bool folderExisted);

    Services services_;
    TimeZone timeZone_;
    std::filesystem::path ledgerURL_;
};

}  // namespace nolt
