#include "app/store/LibraryLoad.h"

#include "app/store/InterruptedImports.h"
#include "app/store/LibraryLeftovers.h"
#include "app/store/LibraryPrivateModes.h"
#include "core/capture/LaunchRecovery.h"
#include "core/retention/LibraryBackupRecovery.h"
#include "core/storage/StorageNotices.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>

namespace nolt::LibraryLoad {

namespace {

void loadSettings(const Request& request, FileSystem& files, Result& result) {
    SettingsDocuments::Loaded loaded =
        SettingsDocuments::load(request.repository, files, request.engines, request.defaults);
    result.settings = std::move(loaded.settings);
    std::ranges::move(loaded.notices, std::back_inserter(result.notices));
    result.settingsLegacy = loaded.legacy;
    if (result.settingsLegacy) {
        std::expected<std::vector<MeetingRepository::DocumentSaved>, StorageError> written =
            SettingsDocuments::write(request.repository, files, result.settings, result.settingsLegacy);
        // Only the device document can have been kept aside here, which this load did not read.
        if (written) {
            for (const MeetingRepository::DocumentSaved& saved : *written) result.notices.push_back(*saved.notice);
            result.settingsWritten.emplace();
        } else {
            result.settingsWritten = std::unexpected(std::move(written.error()));
        }
    }
    // In memory only: the next settings save writes it.
    SettingsDocuments::migratePlatformEngine(result.settings.device, request.engines);
}

// Reads the meetings that `load` gives (MeetingRepository::loadMeetings or loadMeetingsIn, handed
// the recovery to run on each) into `result`; none when the load was stopped. `firstOfLoad`:
// these are the load's first meetings, after which the first load recovers the folders that
// hold no meeting.
void readMeetings(const Request& request, FileSystem& files, AudioFileOpener& audio, bool firstOfLoad,
                  const std::function<MeetingRepository::Library(const MeetingRepository::EachMeeting&)>& load,
                  Result& result) {
    const MeetingRepository& repository = request.repository;
    // Launch recovery runs beside the reading, on the thread that read the meeting: it only
    // reads the meeting's folder, and the writes it calls for are the store's, after the list
    // is shown (Result::toSave). At the first load the same listing finds the leftovers of
    // interrupted attaches, which only that meeting's folder holds.
    // The meetings to write, and whether recovery changed their content (of two folders with
    // one identifier, either's change counts, whichever thread came first).
    std::map<UUID, bool> toSave;
    std::mutex saving;
    const auto recover = [&](Meeting& meeting, const MeetingRepository::MeetingFolder& folder) {
        const bool migrating = meeting.schemaVersion < SchemaVersion::current;
        int takenIn = 0;
        if (request.firstLoad) {
            LibraryLeftovers::sweepPendingAttachments(files, folder.path, folder.names);
            LibraryLeftovers::sweepInterruptedSaves(files, request.repository, folder.path, folder.names, request.now);
            InterruptedImports::removePartialRecordings(files, folder.path, folder.names);
            takenIn = InterruptedImports::takeInUnlisted(files, meeting, folder.path, folder.names);
        }
        // Moved through recovery, never copied: a long transcript is held once.
        LaunchRecovery::Result recovered =
            LaunchRecovery::recover(std::move(meeting), folder.path, folder.names, request.deviceID, request.now, files,
                                    audio, folder.opened ? &*folder.opened : nullptr);
        meeting = std::move(recovered.meeting);
        if (!migrating && !recovered.needsSave && takenIn == 0) return;
        const std::scoped_lock held(saving);
        if (migrating) ++result.migrated;
        if (recovered.needsSave || takenIn > 0) ++result.recovered;
        if (takenIn > 0) result.notices.push_back(StorageNotices::importAdded(meeting.title, takenIn));
        bool& changed = toSave[meeting.id];
        changed = changed || recovered.contentChanged || takenIn > 0;
    };
    MeetingRepository::Library library = load(recover);
    // Stopped: nothing of a partial library is migrated, written or published.
    if (request.stop.stop_requested()) return;
    result.meetingsRead += static_cast<int>(library.meetings.size());
    std::ranges::move(library.notices, std::back_inserter(result.notices));
    result.localStates.merge(library.localStates);
    // A meeting is taken as read only where it alone can be what its file holds.
    for (const auto& [id, changed] : toSave) library.fingerprints.erase(id);
    std::set<UUID> seen;
    for (const std::shared_ptr<Meeting>& meeting : library.meetings) {
        if (!seen.insert(meeting->id).second) library.fingerprints.erase(meeting->id);
    }
    result.fingerprints.merge(library.fingerprints);
    result.later = std::move(library.later);
    if (request.firstLoad && firstOfLoad) {
        std::ranges::move(InterruptedImports::recoverFolders(files, repository, library.foldersWithoutMeeting,
                                                             request.now, result.notices),
                          std::back_inserter(library.meetings));
    }

    std::ranges::stable_sort(library.meetings, std::ranges::greater(),
                             [](const std::shared_ptr<Meeting>& meeting) { return meeting->createdAt; });
    result.meetings.reserve(library.meetings.size());
    for (std::shared_ptr<Meeting>& meeting : library.meetings) {
        if (const auto saving = toSave.find(meeting->id); saving != toSave.end()) {
            result.toSave.push_back(
                {.id = meeting->id, .document = meeting->schemaVersion < SchemaVersion::current || saving->second});
        }
        result.meetings.push_back(std::move(meeting));
    }
}

}  // namespace

Result run(const Request& request, FileSystem& files, AudioFileOpener& audio) {
    Result result;
    const MeetingRepository& repository = request.repository;
    if (request.firstLoad) {
        // A restore cut off in its swap is finished or taken back before anything reads the
        // library, or the library would read as the half of it that was left.
        result.notices = LibraryBackup::recoverInterruptedWork(files, repository.root()).notices();
        std::ranges::move(InterruptedImports::finishStaged(files, repository, request.now),
                          std::back_inserter(result.notices));
        LibraryLeftovers::sweep(files, repository, request.now);
        LibraryPrivateModes::tightenOnce(files, repository);
    }

    loadSettings(request, files, result);

    MeetingRepository::LoadedFolders folders = repository.loadFolders();
    result.folders = std::move(folders.value);
    if (folders.notice) result.notices.push_back(std::move(*folders.notice));

    readMeetings(
        request, files, audio, true,
        [&](const MeetingRepository::EachMeeting& recover) {
            return repository.loadMeetings(request.stop, request.readers, recover, request.laterFrom);
        },
        result);
    return result;
}

Result readLater(const Request& request, std::span<const std::string> names, FileSystem& files,
                 AudioFileOpener& audio) {
    Result result;
    readMeetings(
        request, files, audio, false,
        [&](const MeetingRepository::EachMeeting& recover) {
            return request.repository.loadMeetingsIn(names, request.stop, recover);
        },
        result);
    return result;
}

}  // namespace nolt::LibraryLoad
