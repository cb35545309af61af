// The reading half of opening a library, run on the meeting store's worker so the main thread
// never waits for the disk: the settings documents (converting an older combined document at
// once), the folder list and every meeting with launch recovery. The store publishes the
// result on the main thread (MeetingStore::load), then writes what migration and recovery
// changed through its writer, so a library whose every meeting needs repair lists as fast as
// one that needs none. Meetings whose document is long are left out of that result and read
// after it (readLater), so that a transcript of many hours does not hold the list back.
//
// A stateless function; it runs on the thread that calls it, with the repository, file system
// and audio opener given, which that thread may use meanwhile. With `readers` above 1 the
// meetings are read and recovered on that many threads at once, which share the file system
// and the audio opener: both must allow it.
#pragma once

#include "core/model/MeetingList.h"
#include "app/store/SettingsDocuments.h"
#include "app/store/TranscriptionEngines.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/capture/AudioFileOpener.h"
#include "core/model/Meeting.h"
#include "core/storage/FolderDirectory.h"
#include "core/storage/LibraryReader.h"
#include "core/storage/MeetingLocalState.h"
#include "core/storage/MeetingRepository.h"
#include "core/storage/StorageError.h"

#include <cstdint>
#include <expected>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace nolt::LibraryLoad {

struct Request {
    MeetingRepository repository;
    std::string deviceID;
    Timestamp now;
    TranscriptionEngines engines;
    // The settings to keep when "settings.json" gives none (the store's defaults).
    AppSettings defaults;
    // Remove the leftovers of interrupted work first (LibraryLeftovers) and make an older
    // library private (LibraryPrivateModes): the first load of the library only.
    bool firstLoad = false;
    // How many threads read the meetings at once (MeetingRepository::loadMeetings).
    unsigned readers = 1;
    // A meeting whose document holds this many bytes or more is left for readLater.
    std::uint64_t laterFrom = std::numeric_limits<std::uint64_t>::max();
    // Requested when nobody waits for the result any more (the store is going): the load ends
    // after the meeting at hand, writing nothing more, and its result is partial.
    std::stop_token stop;
};

// A listed meeting as a load read it, with the fingerprint its file had then.
struct AsRead {
    LibraryReader::Fingerprint fingerprint;
    MeetingList::Entry meeting;
};

// A meeting that migration or launch recovery changed, to be saved once the list is shown.
struct ToSave {
    UUID id;
    // Its document too (an older format, or recovery changed its content), not only its
    // device-local state.
    bool document = false;
};

struct Result {
    AppSettings settings;
    // "settings.json" is still the older combined document (its conversion failed).
    bool settingsLegacy = false;
    FolderDirectory folders;
    // Newest createdAt first; equal times in listing order. Shared as the store lists them,
    // so publishing them copies no meeting.
    std::vector<MeetingList::Entry> meetings;
    // The device-local states on disk, by meeting.
    std::map<UUID, MeetingLocalState> localStates;
    // The fingerprint each meeting's file had when it was read, for the meetings listed as read
    // (none that migration or recovery changed, none whose identifier two folders share):
    // MeetingRepository::Library::fingerprints.
    std::map<UUID, LibraryReader::Fingerprint> fingerprints;
    // Every notice of reading, in the order met: the settings, the folder list, the meetings
    // (each naming its meeting).
    std::vector<std::string> notices;
    // The older combined settings document's conversion, when one was made.
    std::optional<std::expected<void, StorageError>> settingsWritten;
    // In the list's order.
    std::vector<ToSave> toSave;
    int meetingsRead = 0;
    int migrated = 0;
    int recovered = 0;
    // The folders of the meetings left for readLater (Request::laterFrom).
    std::vector<std::string> later;
};

Result run(const Request& request, FileSystem& files, AudioFileOpener& audio);
// The meetings of the folders `names` (Result::later of run) read as run reads meetings; only the
// meetings and what comes with them (local states, fingerprints, notices, what to save, counts).
Result readLater(const Request& request, std::span<const std::string> names, FileSystem& files, AudioFileOpener& audio);

}  // namespace nolt::LibraryLoad
