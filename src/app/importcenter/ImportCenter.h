// Every recording that enters the library from outside becomes an import job here: files
// dropped on the window or on an open meeting, chosen in "Import recordings…", added with
// "Import audio…", or found in the watched folder. The center plans what it is given, shows one
// job per meeting to make (its progress, then "imported", "duplicate" or "failed" with the
// sentence the person reads), and runs the jobs strictly one after another through the audio
// importer: a batch starts only when the one queued before it has completed, and each call
// completes when its own batch has. Imported jobs leave the list 6 s after a batch while nothing
// else runs; the others stay until dismissed. While a backup or restore runs every item is
// refused with the library's sentence. Each imported meeting is offered to the automatic
// processing queue, which processes it only while that is switched on and both AI choices run on
// this computer.
//
// The watched folder (ImportCenterWatch.cpp): polled at once and then 3 s after each poll ends; a
// recording saved there after watching began is imported once it has kept its size and date for
// 5 s, and one imported before is left alone. The folder, the switch and the baseline live in the
// import preferences.
//
// An import the person asked for opens its meeting; one that arrived on its own (the watched
// folder's, a recorder's) leaves the open meeting open, and its new meeting is listed as an
// arrival, with the way it came, until the person opens it.
//
// Threads: the main loop's. Everything in Services must outlive the center; destroying it
// destroys its suspended imports and its watch without resuming them.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/audioimport/AudioImporter.h"
#include "app/audioimport/FileSystemFolderListing.h"
#include "app/audioimport/ImportLedger.h"
#include "app/audioimport/ImportPlan.h"
#include "app/audioimport/ImportStart.h"
#include "app/audioimport/WatchedFolderScan.h"
#include "app/base/Link.h"
#include "app/base/Published.h"
#include "app/base/Subscription.h"
#include "app/importcenter/ImportPreferences.h"
#include "app/importcenter/ImportProcessingQueue.h"
#include "app/importcenter/ImportProcessor.h"
#include "app/importcenter/ImportStaging.h"
#include "app/store/MeetingStore.h"
#include "core/async/Completion.h"
#include "core/async/DelayedCall.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/base/UUID.h"
#include "core/capture/AudioFileOpener.h"
#include "core/files/FileSystem.h"
#include "app/store/AppSettings.h"

namespace nolt {

class CaptureImporter;
class FileQuestions;

class ImportCenter {
public:
    struct Job {
        enum class Status { waiting, working, imported, duplicate, failed };

        UUID id;
        std::string name;
        Status status = Status::waiting;
        // working: what it does ("Copying…"); failed: the sentence.
        std::string text;
        // imported: the meeting it went into; duplicate: the meeting that holds it.
        std::optional<UUID> meetingID;
        std::optional<ImportPlan> plan;
        std::optional<UUID> attachTo;
        ImportLedger::Via via = ImportLedger::Via::drop;
        ImportStart start = ImportStart::person;
        std::optional<std::filesystem::path> captureURL;

        bool active() const { return status == Status::waiting || status == Status::working; }
        bool operator==(const Job&) const = default;
    };

    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        FileSystem& files;
        AudioFileOpener& audio;
        // Copying and measuring the files.
        ThreadPool& workers;
        // Asks with the open panel.
        FileQuestions& panels;
        // Imports recorder capture bundles; without it each one fails with captureUnavailable.
        CaptureImporter* captureImporter = nullptr;
    };

    explicit ImportCenter(Services services);
    ~ImportCenter();
    ImportCenter(const ImportCenter&) = delete;
    ImportCenter& operator=(const ImportCenter&) = delete;

    // What the automatic processing asks of the app model, set once it exists.
    Link<ImportProcessor> processor{ImportProcessor::standIn()};

    // --- Jobs ---------------------------------------------------------------------------------

    const Published<std::vector<Job>>& jobs() const { return jobs_; }
    // Plans `urls` into jobs and runs them; completes when they have all finished.
    Task<void> importURLs(std::vector<std::filesystem::path> urls, std::optional<UUID> attachTo, ImportLedger::Via via,
                          ImportStart start = ImportStart::person);
    // Runs a duplicate job again with the duplicate check lifted.
    Task<void> importAnyway(UUID jobID);
    void dismiss(const UUID& jobID);
    void dismissFinished();
    // The meetings that arrived on their own and that the person has not opened yet.
    const Published<ImportArrivals>& arrivals() const { return arrivals_; }
    // Selects the meeting (the panel is in the window, so the window is in front already).
    void open(const UUID& meetingID);
    // While a job works or waits.
    bool isBusy() const;
    // Whether `url` (a file, or the tracks of a Zoom folder) was imported before and its
    // meeting still holds it.
    bool isKnownImport(const std::filesystem::path& url);

    // "Import audio…" or a drop on an open meeting: `file` added to the meeting.
    void importAudio(std::filesystem::path file, UUID meetingID);
    // "Import recordings…": the open panel, then each chosen recording a meeting of its own.
    void chooseAndImport();
    // Files dropped on the window (no meeting) or on an open meeting; returns at once.
    void importDropped(std::vector<std::filesystem::path> urls, std::optional<UUID> attachTo);
    // Audio dropped as data: staged, then imported as a dropped file. A staged copy is removed
    // once no job needs it: after its import, or once its duplicate is dismissed or imported
    // again.
    void importDroppedData(std::string bytes, std::string suggestedName, std::string extension,
                           std::optional<UUID> attachTo);
    // Removes staged copies left by an earlier run, unless an import works or waits.
    void removeStaleStaging();

    ImportProcessingQueue& processing() { return processing_; }
    // Whether both AI choices of `settings` run on this computer.
    static bool processesLocally(const AppSettings& settings);

    // --- Preferences and the watched folder -------------------------------------------------

    const Published<ImportPreferences>& preferences() const { return preferences_; }
    const Published<std::optional<std::string>>& watchError() const { return watchError_; }
    void setProcessAfterImport(bool on);
    void chooseWatchedFolder();
    void setWatchedFolder(std::optional<std::filesystem::path> folder, Timestamp now);
    void setWatching(bool on, Timestamp now);
    // Starts the polling loop unless it runs.
    void startWatching();
    // One look at the watched folder.
    Task<void> pollWatchedFolder(Timestamp now);
    // "Import recordings already in this folder".
    Task<void> importExistingWatchedFiles();
    // Which entries of the watched folder are recordings to import.
    static WatchedFolderRules watchRules();

    // The open panel takes files and folders alike, with no filter: a Zoom recording folder, a
    // recorder's card or a folder of exports is an import as much as a file is, and the planner
    // decides what each chosen item holds.
    static constexpr std::string_view importPanelMessage =
        "Choose recordings, Zoom recording folders, or folders of exports. Each recording becomes a meeting.";
    static constexpr std::string_view importPanelButton = "Import";
    static constexpr std::string_view watchPanelMessage =
        "Choose a folder. New recordings saved there are imported automatically once they finish writing.";
    static constexpr std::string_view watchPanelButton = "Watch folder";
    static constexpr std::string_view alreadyImported = "Already imported in “";
    static constexpr std::string_view someMeeting = "a meeting";
    static constexpr std::string_view devicePrefix = "From your devices · ";
    static constexpr std::string_view captureUnavailable =
        "Recordings from your devices can't be imported in this version of Nolt yet.";
    static constexpr std::string_view bundleFailed = "Could not import meeting bundle: ";
    static constexpr std::string_view saveFailed = "Could not save import settings: ";
    static constexpr double quietPeriod = 5.0;
    static constexpr double pollPause = 3.0;
    static constexpr double clearingDelay = 6.0;

    // The duplicate's detail: "Already imported in “Standup”."
    std::string duplicateText(const UUID& meetingID) const;
    static std::string_view stageText(AudioImporter::Stage stage);

private:
    Task<void> chooseAndImportFiles();
    Task<void> importInBackground(std::vector<std::filesystem::path> urls, std::optional<UUID> attachTo,
                                  ImportLedger::Via via);
    // Waits for the batches queued before this one; release() lets the next one start.
    Task<void> turn();
    void release();
    // The job's outcome; failed without a text when the job is gone.
    Task<AudioImporter::Outcome> runJob(UUID jobID, bool allowDuplicate);
    UUID append(Job job);
    void change(const UUID& jobID, const std::function<void(Job&)>& edit);
    void scheduleClearingImported();
    void savePreferences(ImportPreferences preferences);
    WatchedFolderScan freshScan(std::optional<Timestamp> baseline) const;
    Task<void> pollAndWait();
    Task<void> importDroppedFiles(std::vector<std::filesystem::path> urls, std::optional<UUID> attachTo);
    // Removes the staged copies no job still needs.
    void releaseStaged();

    Services services_;
    AudioImporter importer_;
    Published<std::vector<Job>> jobs_;
    Published<ImportPreferences> preferences_;
    Published<std::optional<std::string>> watchError_;
    Published<ImportArrivals> arrivals_;
    // Opening an arrival takes it off arrivals_.
    Subscription opened_;
    std::unique_ptr<WatchedFolderListing> listing_;
    WatchedFolderScan scan_;
    bool batchRunning_ = false;
    std::deque<Completion<void>> waitingBatches_;
    ImportStaging staging_;
    // Staged copies not removed yet.
    std::set<std::filesystem::path> staged_;
    ImportProcessingQueue processing_;
    // Present once watching has started.
    std::unique_ptr<DelayedCall> nextPoll_;
    TaskScope tasks_;
};

}  // namespace nolt
