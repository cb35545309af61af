// The meeting store's side of the two settings documents: "settings.json" (the synced half, or
// in older libraries the combined object) and "local/device-settings.json" (this machine's
// half). load() reads them with their backups and tells an older combined document apart;
// write() writes the device document first, then the synced one, each keeping the previous
// readable version as its backup, after keeping a one-time copy of an older combined document.
//
// Stateless functions over a repository: any thread, one call at a time per library (the store
// loads on its worker and writes on the main thread, never both at once).
#pragma once

#include "app/store/AppSettings.h"
#include "app/store/TranscriptionEngines.h"
#include "core/storage/MeetingRepository.h"
#include "core/storage/StorageError.h"

#include <expected>
#include <optional>
#include <string>

namespace nolt::SettingsDocuments {

struct Loaded {
    AppSettings settings;
    // "settings.json" held the older combined object: it is to be written in the current form.
    bool legacy = false;
    // The notices of reading (restored from a backup, or unreadable), in the order met.
    std::vector<std::string> notices;
};

// The settings of the library; `current` gives the synced half when "settings.json" is
// missing or unreadable. A machine that opens the library for the first time (no device
// document and no backup of it) gets `engines.defaultChoice()` as its transcription choice.
Loaded load(const MeetingRepository& repository, FileSystem& files, const TranscriptionEngines& engines,
            const AppSettings& current);

// A choice of a system speech engine names the one this machine has (the analyzer when it is
// available, else the recognizer), keeping the language of its model text.
void migratePlatformEngine(DevicePreferences& device, const TranscriptionEngines& engines);

// Writes both documents. With `legacy` set, first keeps the older "settings.json" as
// "settings.v1.json" and clears `legacy`; a failure there writes nothing else. The result is
// the writes that have a notice for the person: each of a damaged document that was kept aside.
[[nodiscard]] std::expected<std::vector<MeetingRepository::DocumentSaved>, StorageError> write(
    const MeetingRepository& repository, FileSystem& files, const AppSettings& settings, bool& legacy);

}  // namespace nolt::SettingsDocuments
