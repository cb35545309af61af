// Opening, loading and reloading the library, selection and settings.
#include "app/store/MeetingStore.h"

#include "app/store/StorageErrorCode.h"
#include "core/async/Awaitables.h"
#include "core/async/ProcessorCount.h"
#include "core/model/DeviceIdentity.h"
#include "core/storage/MeetingReading.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <utility>

namespace nolt {

MeetingStore::MeetingStore(Services services, std::optional<std::filesystem::path> root, double coalescedSaveDelay)
    : services_(std::move(services)),
      repository_(root ? std::move(*root) : MeetingRepository::defaultRoot(), services_.files),
      saveTimer_(services_.loop, coalescedSaveDelay, DelayedCall::Restart::never, [this] { writePendingSaves(); }),
      saveRetry_(services_.loop, services_.files, repository_.root(), [this] { writeUnsaved(); }),
      tasks_(services_.loop) {
    if (std::expected<void, FileError> made = services_.files.createFolderDurably(repository_.root()); !made) {
        const StorageError error = StorageError::file(made.error());
        logFailure("library", error);
        storageError_.set(error.messageNamingPlace());
    } else if (std::expected<void, StorageError> opened = repository_.openForWriting(); !opened) {
        logFailure("library", opened.error());
        storageError_.set(opened.error().messageNamingPlace());
    }
    writer_ = std::make_unique<MeetingWriter>(services_.loop, repository_,
                                              [this](const MeetingWriter::Outcome& outcome) { delivered(outcome); });
    // One small file, read once; the library's own reads happen on the worker. A new identity is
    // handed to the writer once the load has read the library (and finished what a cut-off
    // restore left), ahead of any save that names it: its durable write, on a busy disk, would
    // hold back the first list of a library this computer has not opened before.
    DeviceIdentity::Read identity =
        DeviceIdentity::read(services_.files, services_.loop.clock(), repository_.localDirectory());
    deviceID_ = std::move(identity.deviceID);
    unkeptIdentity_ = std::move(identity.unkept);
    loading_.set(true);
    tasks_.spawn(load(true));
}

void MeetingStore::keepNewIdentity() {
    if (!unkeptIdentity_) return;
    writer_->later(
        [files = &services_.files, local = repository_.localDirectory(),
         record = *std::exchange(unkeptIdentity_, std::nullopt)] { DeviceIdentity::keep(*files, local, record); });
}

MeetingStore::~MeetingStore() { stopping_.request_stop(); }

namespace {

// The processors this process may run on (its affinity, as `taskset` sets it), up to four: a
// load reads the meetings on that many threads, sharing the store's FileSystem as every
// FileSystem allows.
unsigned loadReaders() { return static_cast<unsigned>(std::clamp<std::int64_t>(ProcessorCount::active(), 1, 4)); }

// The worker's part of a load, made outside the coroutine so that no aggregate is built or
// moved inside a coroutine frame (g++ 12 miscompiles some such shapes).
struct LoadJob {
    LibraryLoad::Request request;
    FileSystem* files;
    AudioFileOpener* audio;
    const TranscriptionEngineFacts* engines;

    LibraryLoad::Result operator()() {
        request.engines = engines->transcriptionEngines();
        return LibraryLoad::run(request, *files, *audio);
    }
};

// The reading of the meetings a load left for later.
struct LaterJob {
    LibraryLoad::Request request;
    std::vector<std::string> names;
    FileSystem* files;
    AudioFileOpener* audio;

    LibraryLoad::Result operator()() { return LibraryLoad::readLater(request, names, *files, *audio); }
};

// A document this long is read after the others are listed: it is a transcript of many hours,
// whose reading alone takes longer than the rest of a library of thousands.
constexpr std::uint64_t kReadLaterBytes = MeetingReading::kPiecewiseBytes;

}  // namespace

LibraryLoad::Request MeetingStore::loadRequest(bool firstLoad) const {
    return {.repository = repository_,
            .deviceID = deviceID_,
            .now = now(),
            .engines = {},
            .defaults = AppSettings(),
            .firstLoad = firstLoad,
            .stop = stopping_.get_token()};
}

std::move_only_function<LibraryLoad::Result()> MeetingStore::loadJob(bool firstLoad) const {
    LibraryLoad::Request request = loadRequest(firstLoad);
    request.readers = loadReaders();
    request.laterFrom = kReadLaterBytes;
    return LoadJob{.request = std::move(request),
                   .files = &services_.files,
                   .audio = &services_.audio,
                   .engines = &services_.engines};
}

std::move_only_function<LibraryLoad::Result()> MeetingStore::laterJob(bool firstLoad,
                                                                      std::vector<std::string> names) const {
    return LaterJob{.request = loadRequest(firstLoad),
                    .names = std::move(names),
                    .files = &services_.files,
                    .audio = &services_.audio};
}

Task<void> MeetingStore::load(bool firstLoad) {
    const std::uint64_t ticket = ++loadTicket_;
    loading_.set(true);
    listed_.set(false);
    chosenWhileListed_ = false;
    LibraryLoad::Result result = co_await runOn(services_.workers, loadJob(firstLoad));
    keepNewIdentity();
    if (ticket != loadTicket_) co_return;
    std::vector<std::string> later = std::move(result.later);
    const bool complete = later.empty();
    publishLoaded(std::move(result), complete);
    if (complete) co_return;
    LibraryLoad::Result read = co_await runOn(services_.workers, laterJob(firstLoad, std::move(later)));
    if (ticket != loadTicket_) co_return;
    publishLater(std::move(read));
}

void MeetingStore::publishLoaded(LibraryLoad::Result result, bool complete) {
    settingsFileIsLegacy_ = result.settingsLegacy;
    const std::optional<AppSettings> before = std::exchange(settingsBeforeLoadChange_, std::nullopt);
    settings_.set(before ? AppSettings::withChange(std::move(result.settings), *before, settings_.get())
                         : std::move(result.settings));
    const auto noticeCount = static_cast<std::int64_t>(result.notices.size());
    if (!result.notices.empty()) showNotices(std::move(result.notices));
    folders_.set(std::move(result.folders));
    savedLocalStates_ = std::move(result.localStates);
    asRead_.clear();
    asRead_.reserve(result.fingerprints.size());
    for (const MeetingList::Entry& meeting : result.meetings) {
        if (const auto read = result.fingerprints.find(meeting->id); read != result.fingerprints.end()) {
            asRead_.insert_or_assign(meeting->id, std::pair(read->second, std::weak_ptr<const Meeting>(meeting)));
        }
    }

    // Meetings made while loading stay in front; the loaded copy of one of them is dropped.
    std::vector<MeetingList::Entry> entries = meetings_.get().entries();
    std::unordered_set<UUID> present;
    for (const MeetingList::Entry& entry : entries) present.insert(entry->id);
    entries.reserve(entries.size() + result.meetings.size());
    for (MeetingList::Entry& meeting : result.meetings) {
        if (!present.contains(meeting->id)) entries.push_back(std::move(meeting));
    }
    meetings_.set(MeetingList(std::move(entries)));
    listed_.set(true);

    loadCounts_ = {.meetings = result.meetingsRead,
                   .migrated = result.migrated,
                   .recovered = result.recovered,
                   .notices = noticeCount};
    if (result.settingsWritten) {
        if (*result.settingsWritten) {
            storageError_.set(std::nullopt);
        } else {
            logFailure("settings", result.settingsWritten->error());
            storageError_.set("Could not save settings: " + result.settingsWritten->error().message());
        }
    }
    if (before) saveSettings();
    saveRecovered(result.toSave);
    if (complete) finishLoad();
}

void MeetingStore::publishLater(LibraryLoad::Result later) {
    if (!later.notices.empty()) {
        std::vector<std::string> notices = recoveryNotices_.get();
        std::ranges::move(later.notices, std::back_inserter(notices));
        showNotices(std::move(notices));
    }
    savedLocalStates_.merge(later.localStates);
    // Each in its place among the newest first; one the list already holds (made meanwhile, or
    // a second folder of one identifier) stays as it is.
    std::vector<MeetingList::Entry> entries = meetings_.get().entries();
    std::unordered_set<UUID> present;
    for (const MeetingList::Entry& entry : entries) present.insert(entry->id);
    for (MeetingList::Entry& meeting : later.meetings) {
        if (present.contains(meeting->id)) continue;
        if (const auto read = later.fingerprints.find(meeting->id); read != later.fingerprints.end()) {
            asRead_.insert_or_assign(meeting->id, std::pair(read->second, std::weak_ptr<const Meeting>(meeting)));
        }
        const auto place = std::ranges::upper_bound(entries, meeting->createdAt, std::ranges::greater(),
                                                    [](const MeetingList::Entry& entry) { return entry->createdAt; });
        entries.insert(place, std::move(meeting));
    }
    meetings_.set(MeetingList(std::move(entries)));
    loadCounts_.meetings += later.meetingsRead;
    loadCounts_.migrated += later.migrated;
    loadCounts_.recovered += later.recovered;
    loadCounts_.notices += static_cast<std::int64_t>(later.notices.size());
    saveRecovered(later.toSave);
    finishLoad();
}

void MeetingStore::finishLoad() {
    services_.log.log(DiagnosticCategory::storage, "library.loaded",
                      {{DiagnosticField::meetings, DiagnosticValue::integer(loadCounts_.meetings)},
                       {DiagnosticField::migrated, DiagnosticValue::integer(loadCounts_.migrated)},
                       {DiagnosticField::recovered, DiagnosticValue::integer(loadCounts_.recovered)},
                       {DiagnosticField::count, DiagnosticValue::integer(loadCounts_.notices)}});
    if (!chosenWhileListed_) {
        selectingLoaded_ = true;
        select(meetings_.get().empty() ? std::nullopt : std::optional(meetings_.get().front().id));
        selectingLoaded_ = false;
    }
    loading_.set(false);
}

std::vector<LibraryLoad::AsRead> MeetingStore::meetingsAsRead() {
    std::vector<LibraryLoad::AsRead> found;
    std::unordered_map<UUID, std::pair<LibraryReader::Fingerprint, std::weak_ptr<const Meeting>>> kept;
    for (const MeetingList::Entry& meeting : meetings_.get().entries()) {
        const auto read = asRead_.find(meeting->id);
        // The very copy that was read: an edit replaces it in the list.
        if (read == asRead_.end() || read->second.second.lock() != meeting) continue;
        found.push_back({read->second.first, meeting});
        kept.insert(asRead_.extract(read));
    }
    asRead_ = std::move(kept);
    return found;
}

void MeetingStore::saveRecovered(const std::vector<LibraryLoad::ToSave>& toSave) {
    std::vector<std::pair<UUID, MeetingLocalState>> states;
    for (const LibraryLoad::ToSave& saving : toSave) {
        const MeetingList::Entry meeting = entry(saving.id);
        if (!meeting) continue;
        std::optional<MeetingLocalState> state = nextLocalState(*meeting);
        if (saving.document) {
            writer_->write({.id = saving.id, .meeting = meeting, .state = std::move(state)});
        } else if (state) {
            states.emplace_back(saving.id, std::move(*state));
        }
    }
    if (!states.empty()) writer_->writeStates(std::move(states));
}

void MeetingStore::showNotices(std::vector<std::string> notices) {
    std::string lines;
    for (const std::string& notice : notices) lines += (lines.empty() ? "" : "\n") + notice;
    recoveryNotices_.set(std::move(notices));
    recoveryNotice_.set(std::move(lines));
}

void MeetingStore::showSaveNotices(const std::vector<MeetingRepository::DocumentSaved>& saves) {
    std::vector<std::string> notices = recoveryNotices_.get();
    bool changed = false;
    for (const MeetingRepository::DocumentSaved& saved : saves) {
        if (!saved.notice) continue;
        if (saved.outdated) std::erase(notices, *saved.outdated);
        notices.push_back(*saved.notice);
        changed = true;
    }
    if (changed) showNotices(std::move(notices));
}

void MeetingStore::clearRecoveryNotice() {
    recoveryNotices_.set({});
    recoveryNotice_.set(std::nullopt);
}

Task<void> MeetingStore::reload() {
    finishWrites();
    saveTimer_.cancel();
    pendingSaveIDs_.clear();
    savedLocalStates_.clear();
    // The library on disk replaces every change that memory held, saved or not.
    unsaved_.set({});
    saveRetry_.recovered();
    settingsFileIsLegacy_ = false;
    settingsBeforeLoadChange_.reset();
    savesHeld_ = false;
    clearRecoveryNotice();
    storageError_.set(std::nullopt);
    loading_.set(true);
    settings_.set(AppSettings());
    meetings_.set(MeetingList());
    folders_.set(FolderDirectory());
    co_await load(false);
    reloadGeneration_.set(reloadGeneration_.get() + 1);
}

void MeetingStore::select(std::optional<UUID> id) {
    // A choice made in the list shown before the load ends is the person's: the load keeps it.
    if (loading_.get() && listed_.get() && !selectingLoaded_) chosenWhileListed_ = true;
    if (selectedID_.set(id)) writePendingSaves();
}

const Meeting* MeetingStore::selected() const { return selectedID_.get() ? meeting(*selectedID_.get()) : nullptr; }

void MeetingStore::setSettings(AppSettings settings) {
    if (loading_.get() && !settingsBeforeLoadChange_) settingsBeforeLoadChange_ = settings_.get();
    settings_.set(std::move(settings));
    if (!loading_.get()) saveSettings();
}

void MeetingStore::saveSettings() {
    if (savesHeld_) return;
    std::expected<std::vector<MeetingRepository::DocumentSaved>, StorageError> written =
        SettingsDocuments::write(repository_, services_.files, settings_.get(), settingsFileIsLegacy_);
    if (written) {
        storageError_.set(std::nullopt);
        showSaveNotices(*written);
        return;
    }
    logFailure("settings", written.error());
    storageError_.set("Could not save settings: " + written.error().message());
}

void MeetingStore::holdSaves() {
    flushPendingSaves();
    savesHeld_ = true;
}

void MeetingStore::resumeSaves() {
    savesHeld_ = false;
    flushPendingSaves();
}

void MeetingStore::logFailure(ConstantText kind, const StorageError& error) const {
    DiagnosticFields fields = DiagnosticLog::errorFields(errorCode(error));
    fields.set(DiagnosticField::kind, DiagnosticValue::token(kind));
    services_.log.log(DiagnosticCategory::storage, "save.failed", DiagnosticLevel::error, fields);
}

}  // namespace nolt
