/*
 * Turns files from outside into entries of jobs_ and runs them one batch at a time. File imports
 * meet in importURLs(), which plans the files, appends a job for each result, waits in turn(),
 * passes each queued id to runJob() and hands the turn on with release(). Jobs are looked up by id
 * at each step, because an entry can be edited or dismissed while an import is suspended. Edits
 * copy the list, change the copy and publish it through jobs_.set(). Staged copies of dropped data
 * are tracked apart in staged_ and deleted once no job needs them.
 */
#include "app/importcenter/ImportCenter.h"

#include <algorithm>
#include <utility>

#include "app/audioimport/FileResourceValues.h"
#include "app/base/FileQuestions.h"
#include "app/importcenter/ImportPlanner.h"
#include "app/importcenter/ImportProcessingPolicy.h"
#include "app/importcenter/ZoomRecording.h"
#include "app/recorder/CaptureImporter.h"
#include "app/store/LibraryActivity.h"
#include "core/async/Awaitables.h"
#include "core/text/TimeZone.h"
#include "core/text/OutsideText.h"

namespace nolt {

namespace {

namespace fs = std::filesystem;
using Status = ImportCenter::Job::Status;

// True when at least one available artifact is missing from transcribedArtifactIDs: with audio 1
// and 2 and only 1 transcribed it is true, and with no audio at all it is false.
bool hasUntranscribedAudio(const Meeting& meeting) {
    return std::ranges::any_of(meeting.availableAudio(), [&](const AudioArtifact& artifact) {
        return std::ranges::find(meeting.transcribedArtifactIDs, artifact.id) == meeting.transcribedArtifactIDs.end();
    });
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here. scan_
// reads preferences_, so preferences_ has to stay declared before it.
ImportCenter::ImportCenter(Services services)
    : services_(std::move(services)), importer_({.store = services_.store,
                                                 .files = services_.files,
                                                 .audio = services_.audio,
                                                 .workers = services_.workers,
                                                 .clock = services_.loop.clock()},
                                                TimeZone::current()),
      preferences_(ImportPreferences::load(ImportPreferences::location(services_.store.root()), services_.files)),
      listing_(std::make_unique<FileSystemFolderListing>(services_.files, watchRules())),
      scan_(freshScan(preferences_.get().watchBaseline)), staging_(services_.files, services_.store.root()),
      processing_(
          services_.loop,
          {.isEnabled =
               [this] {
                   // Evaluated each time the queue asks, so a changed preference or AI setting
                   // counts without rebuilding the queue. wired() comes first, so nothing is
                   // processed before the app model is linked.
                   return processor.wired() && preferences_.get().processAfterImport &&
                          processesLocally(services_.store.settings().get());
               },
           .canStart = [this] { return processor->idleForImports() && !services_.store.libraryOperation().get(); },
           .process = [this](UUID id) -> Task<void> {
               // The queue holds only an id. By the time its turn comes the meeting may be deleted
               // or already transcribed, so both are checked here.
               const Meeting* meeting = services_.store.meeting(id);
               if (!meeting || !hasUntranscribedAudio(*meeting)) co_return;
               co_await processor->processImported(id);
           }}),
      tasks_(services_.loop) {
    opened_ = services_.store.selectedID().observe([this](const std::optional<UUID>& selected) {
        // Selecting nothing, or a meeting that is not an arrival, returns before arrivals_ is set.
        if (!selected || !arrivals_.get().contains(*selected)) return;
        ImportArrivals left = arrivals_.get();
        left.erase(*selected);
        arrivals_.set(std::move(left));
    });
}

// tasks_ is declared last and therefore destroyed first, while the members its suspended
// coroutines refer to still exist.
ImportCenter::~ImportCenter() = default;

bool ImportCenter::processesLocally(const AppSettings& settings) {
    return ImportProcessingPolicy::allowsTranscription(settings.device.transcription) &&
           ImportProcessingPolicy::allowsWriting(settings.device.writing);
}

std::string_view ImportCenter::stageText(AudioImporter::Stage stage) {
    switch (stage) {
        case AudioImporter::Stage::checking: return "Checking…";
        case AudioImporter::Stage::copying: return "Copying…";
        case AudioImporter::Stage::extracting: return "Extracting audio…";
        case AudioImporter::Stage::finishing: return "Finishing…";
    }
    return "";
}

// alreadyImported ends with the opening quotation mark, so the closing one is added here. If the
// meeting has been deleted since, someMeeting stands in for its title: "Already imported in “a
// meeting”."
std::string ImportCenter::duplicateText(const UUID& meetingID) const {
    const Meeting* holder = services_.store.meeting(meetingID);
    return std::string(alreadyImported) + (holder ? OutsideText::isolated(holder->title) : std::string(someMeeting)) +
           "”.";
}

bool ImportCenter::isBusy() const {
    return std::ranges::any_of(jobs_.get(), [](const Job& job) { return job.active(); });
}

UUID ImportCenter::append(Job job) {
    job.id = UUID::random();
    // Copied out before the job is moved into the list. An id set by the caller is overwritten.
    const UUID id = job.id;
    std::vector<Job> list = jobs_.get();
    list.push_back(std::move(job));
    jobs_.set(std::move(list));
    return id;
}

// Does nothing when the job is gone, so progress reports may arrive after a dismissal. The edit
// works on a copy that is published afterwards; it must not change jobs_ itself, since that change
// would be overwritten by the set() below.
void ImportCenter::change(const UUID& jobID, const std::function<void(Job&)>& edit) {
    std::vector<Job> list = jobs_.get();
    const auto found = std::ranges::find(list, jobID, &Job::id);
    if (found == list.end()) return;
    edit(*found);
    jobs_.set(std::move(list));
}

// A job dismissed while it waits is never imported, because runJob() no longer finds its id.
// releaseStaged() has to come after the set(), as it decides by what jobs_ holds.
void ImportCenter::dismiss(const UUID& jobID) {
    std::vector<Job> list = jobs_.get();
    std::erase_if(list, [&](const Job& job) { return job.id == jobID; });
    jobs_.set(std::move(list));
    releaseStaged();
}

void ImportCenter::dismissFinished() {
    std::vector<Job> list = jobs_.get();
    std::erase_if(list, [](const Job& job) { return !job.active(); });
    jobs_.set(std::move(list));
    releaseStaged();
}

void ImportCenter::open(const UUID& meetingID) { services_.store.select(meetingID); }

void ImportCenter::importAudio(std::filesystem::path file, UUID meetingID) {
    tasks_.spawn(importInBackground({std::move(file)}, meetingID, ImportLedger::Via::drop));
}

void ImportCenter::importDropped(std::vector<std::filesystem::path> urls, std::optional<UUID> attachTo) {
    tasks_.spawn(importDroppedFiles(std::move(urls), attachTo));
}

void ImportCenter::importDroppedData(std::string bytes, std::string suggestedName, std::string extension,
                                     std::optional<UUID> attachTo) {
    std::expected<fs::path, std::string> copy = staging_.stage(bytes, suggestedName, extension);
    if (!copy) {
        append({.name = suggestedName.empty() ? std::string("Dropped recording") : suggestedName,
                .status = Status::failed,
                .text = copy.error()});
        return;
    }
    // Recorded before the import starts, since releaseStaged() deletes only copies listed in
    // staged_.
    staged_.insert(*copy);
    importDropped({*copy}, attachTo);
}

Task<void> ImportCenter::importDroppedFiles(std::vector<std::filesystem::path> urls, std::optional<UUID> attachTo) {
    co_await importURLs(std::move(urls), attachTo, ImportLedger::Via::drop);
    releaseStaged();
}

void ImportCenter::releaseStaged() {
    std::erase_if(staged_, [this](const fs::path& copy) {
        const bool needed = std::ranges::any_of(jobs_.get(), [&](const Job& job) {
            // A duplicate still needs its copy because importAnyway() runs the same plan again;
            // imported and failed jobs do not. The match is by path, so a track must carry the
            // path that staging returned.
            return job.plan && (job.active() || job.status == Status::duplicate) &&
                   std::ranges::any_of(job.plan->tracks, [&](const ImportTrack& track) { return track.url == copy; });
        });
        if (!needed) staging_.remove(copy);
        return !needed;
    });
}

void ImportCenter::removeStaleStaging() {
    // A waiting or working job may still have to read its staged copy.
    if (isBusy()) return;
    staging_.removeAll();
    staged_.clear();
}

void ImportCenter::chooseAndImport() { tasks_.spawn(chooseAndImportFiles()); }

Task<void> ImportCenter::chooseAndImportFiles() {
    FilePanelRequest request{.kind = FilePanelRequest::Kind::openItems,
                             .message = std::string(importPanelMessage),
                             .acceptLabel = std::string(importPanelButton),
                             .purpose = "importAudio"};
    std::vector<fs::path> chosen = co_await services_.panels.chooseFiles(std::move(request));
    if (chosen.empty()) co_return;
    co_await importURLs(std::move(chosen), std::nullopt, ImportLedger::Via::picker);
}

// The arguments are taken by value because the spawned coroutine can outlive the call that started
// it. start keeps its default, ImportStart::person.
Task<void> ImportCenter::importInBackground(std::vector<std::filesystem::path> urls, std::optional<UUID> attachTo,
                                            ImportLedger::Via via) {
    co_await importURLs(std::move(urls), attachTo, via);
}

Task<void> ImportCenter::importURLs(std::vector<std::filesystem::path> urls, std::optional<UUID> attachTo,
                                    ImportLedger::Via via, ImportStart start) {
    if (const std::optional<LibraryActivity::Operation> running = services_.store.libraryOperation().get()) {
        const std::string refusal = LibraryActivity::busyMessage(*running, LibraryBusyAction::importRecordings);
        // All refusals go into one copy of the list, so jobs_ is published once rather than once
        // for each file.
        std::vector<Job> list = jobs_.get();
        for (const fs::path& url : urls) {
            list.push_back(
                {.id = UUID::random(), .name = url.filename().string(), .status = Status::failed, .text = refusal});
        }
        jobs_.set(std::move(list));
        co_return;
    }
    const ImportPlanResult planned = ImportPlanner::plan(urls, TimeZone::current(), services_.files);
    for (const ImportSkip& skip : planned.skips) {
        append({.name = skip.name, .status = Status::failed, .text = skip.reason});
    }
    // Meeting bundles are imported here at once, without waiting for a turn. They bypass runJob(),
    // so this code neither queues them for processing nor lists them as arrivals.
    for (const fs::path& bundle : planned.meetingBundles) {
        std::expected<Meeting, MeetingArchive::ArchiveError> imported = services_.store.importArchive(bundle);
        if (imported) {
            append({.name = bundle.filename().string(), .status = Status::imported, .meetingID = imported->id});
        } else {
            append({.name = bundle.filename().string(),
                    .status = Status::failed,
                    .text = std::string(bundleFailed) + imported.error().message()});
        }
    }
    // Jobs are appended before turn(), so they show as waiting while an earlier batch runs.
    // Capture bundles come first: one bundle and two plans run in the order bundle, plan, plan.
    std::vector<UUID> queued;
    for (const fs::path& bundle : planned.captureBundles) {
        queued.push_back(append({.name = std::string(devicePrefix) + bundle.filename().string(),
                                 .via = via,
                                 .start = start,
                                 .captureURL = bundle}));
    }
    for (const ImportPlan& plan : planned.plans) {
        queued.push_back(
            append({.name = plan.displayName, .plan = plan, .attachTo = attachTo, .via = via, .start = start}));
    }
    // Each turn() needs one release() after it. A return between the two would leave batchRunning_
    // set and later batches waiting for good.
    co_await turn();
    for (const UUID& id : queued) {
        co_await runJob(id, false);
    }
    release();
    scheduleClearingImported();
}

Task<void> ImportCenter::importAnyway(UUID jobID) {
    const auto& list = jobs_.get();
    const auto found = std::ranges::find(list, jobID, &Job::id);
    // Only a job with a plan can run again. list and found must not be used after change(), which
    // replaces the list they point into.
    if (found == list.end() || !found->plan) co_return;
    change(jobID, [](Job& job) {
        // Waiting makes the job active before the turn comes, so dismissFinished() spares it and
        // releaseStaged() keeps its copy.
        job.status = Status::waiting;
        job.text.clear();
        job.meetingID.reset();
    });
    co_await turn();
    co_await runJob(jobID, true);
    release();
    releaseStaged();
    scheduleClearingImported();
}

// The first batch takes the flag and goes on at once; later ones queue in order of arrival. With A
// running and B and C queued, A's release() wakes B and B's wakes C, the flag staying true
// throughout; C's finds the queue empty and clears it.
Task<void> ImportCenter::turn() {
    if (!batchRunning_) {
        batchRunning_ = true;
        co_return;
    }
    Completion<void> mine;
    waitingBatches_.push_back(mine);
    co_await mine;
}

void ImportCenter::release() {
    if (waitingBatches_.empty()) {
        batchRunning_ = false;
        return;
    }
    // The next batch takes the turn over without letting a newcomer in between.
    Completion<void> next = waitingBatches_.front();
    // Removed before complete(), so whatever runs on completion cannot find the same entry at the
    // front.
    waitingBatches_.pop_front();
    next.complete();
}

Task<AudioImporter::Outcome> ImportCenter::runJob(UUID jobID, bool allowDuplicate) {
    const auto& list = jobs_.get();
    const auto found = std::ranges::find(list, jobID, &Job::id);
    if (found == list.end()) co_return AudioImporter::Outcome::failed({});
    // A copy, because the list can be replaced during the awaits below and a reference into it
    // would dangle.
    const Job job = *found;
    AudioImporter::Outcome outcome;
    if (job.captureURL) {
        // Without a capture importer the job still ends as failed, with a sentence, instead of
        // staying in the waiting state.
        if (!services_.captureImporter) {
            outcome = AudioImporter::Outcome::failed(std::string(captureUnavailable));
        } else {
            auto report = [this, jobID](std::string text) {
                change(jobID, [&](Job& running) {
                    running.status = Status::working;
                    running.text = text;
                });
            };
            outcome = co_await services_.captureImporter->run(*job.captureURL, job.via, job.start, report);
        }
    } else if (job.plan) {
        auto report = [this, jobID](AudioImporter::Stage stage) {
            change(jobID, [&](Job& running) {
                running.status = Status::working;
                running.text = std::string(stageText(stage));
            });
        };
        std::expected<AudioImporter::Outcome, AudioImporter::Failure> done =
            co_await importer_.perform(*job.plan, job.attachTo, allowDuplicate, job.via, job.start, report);
        // An importer error becomes a failed outcome, so the switch below handles both ways of
        // failing in one place.
        outcome = done ? *done : AudioImporter::Outcome::failed(AudioImporter::message(done.error()));
    } else {
        co_return AudioImporter::Outcome::failed({});
    }
    switch (outcome.kind) {
        case AudioImporter::Outcome::Kind::imported:
            change(jobID, [&](Job& ended) {
                ended.status = Status::imported;
                ended.text.clear();
                ended.meetingID = outcome.meetingID;
            });
            if (outcome.meetingID) {
                processing_.enqueue(*outcome.meetingID);
                // A meeting that is already selected is not listed: arrivals are taken off when
                // the selection changes to them, and here that has already happened.
                if (!opensMeeting(job.start) && services_.store.selectedID().get() != outcome.meetingID) {
                    ImportArrivals listed = arrivals_.get();
                    listed[*outcome.meetingID] = job.via;
                    arrivals_.set(std::move(listed));
                }
            }
            break;
        case AudioImporter::Outcome::Kind::duplicate:
            // A repeat from the watched folder leaves no entry behind. From other sources it stays
            // as a duplicate, which importAnyway() can run again.
            if (job.via == ImportLedger::Via::watchedFolder) {
                dismiss(jobID);
            } else {
                change(jobID, [&](Job& ended) {
                    ended.status = Status::duplicate;
                    ended.text.clear();
                    ended.meetingID = outcome.meetingID;
                });
            }
            break;
        case AudioImporter::Outcome::Kind::failed:
            change(jobID, [&](Job& ended) {
                ended.status = Status::failed;
                ended.text = outcome.failure;
            });
            break;
    }
    co_return outcome;
}

void ImportCenter::scheduleClearingImported() {
    tasks_.spawn([this]() -> Task<void> {
        co_await sleepFor(clearingDelay, MainLoop::Precision::coarse);
        // If another batch is active, nothing is cleared now, and that batch schedules its own
        // clearing when it ends. A ends at 0 s and B runs from 4 s to 10 s: the check at 6 s gives
        // up and the one at 16 s clears the imported jobs of both.
        if (isBusy()) co_return;
        std::vector<Job> list = jobs_.get();
        std::erase_if(list, [](const Job& job) { return job.status == Status::imported; });
        jobs_.set(std::move(list));
    });
}

bool ImportCenter::isKnownImport(const std::filesystem::path& url) {
    std::vector<std::filesystem::path> files;
    if (!ImportPlanner::isDirectory(url, services_.files)) {
        files.push_back(url);
    } else if (std::optional<ImportPlan> zoom = ZoomRecording::plan(url, TimeZone::current(), services_.files)) {
        for (const ImportTrack& track : zoom->tracks) files.push_back(track.url);
    }
    // all_of is true for an empty list, so without this line a folder that is no Zoom recording
    // would count as imported.
    if (files.empty()) return false;
    const ImportLedger ledger = ImportLedger::load(importer_.ledgerURL(), services_.files);
    // Every file must be known: a Zoom folder with two imported tracks and one new one is not. A
    // file whose size and date cannot be read counts as new.
    return std::ranges::all_of(files, [&](const std::filesystem::path& file) {
        const std::optional<FileResourceValues> values = FileResourceValues::read(file, SymbolicLinks::follow);
        if (!values) return false;
        const std::optional<std::string> hash = ledger.knownHash(file, values->size, values->modifiedAt);
        // A hash in the ledger is not enough. Once no meeting is found for it, the recording
        // counts as new again.
        return hash && importer_.existingMeeting(*hash).has_value();
    });
}

}  // namespace nolt
