/*
 * Reads and writes one `AppSettings` as two documents. load() starts from a copy of the current
 * settings, replaces what it could decode and gathers the notices on the way. write() takes the
 * `legacy` flag by reference and clears it once the older document has been kept. Both use
 * readSettingsDocument(), load() to tell the two forms of "settings.json" apart and write() to
 * test the text already stored there.
 */
#include "app/store/SettingsDocuments.h"

#include "core/json/JSONObject.h"
#include "core/json/SchemaVersion.h"
#include "core/storage/DocumentCoding.h"

#include <variant>

namespace nolt::SettingsDocuments {

namespace {

// What "settings.json" holds: the synced half (version 2 or later), or the older combined
// object (no "schemaVersion", or below 2).
using SettingsDocument = std::variant<SyncedPreferences, AppSettings>;

// Reads the version first and lets it pick the decoder, so an error comes from the form the
// document claims to have. A missing version counts as legacy, while one that cannot be read fails
// the whole document.
[[nodiscard]] std::expected<SettingsDocument, JSONError> readSettingsDocument(JSONElement element) {
    std::expected<JSONObject, JSONError> object = element.object();
    if (!object) return std::unexpected(std::move(object.error()));
    std::expected<std::optional<std::int64_t>, JSONError> version = object->optional<std::int64_t>("schemaVersion");
    if (!version) return std::unexpected(std::move(version.error()));
    if (version->value_or(SchemaVersion::legacy) < SchemaVersion::current) {
        std::expected<AppSettings, JSONError> combined = AppSettings::fromJSON(element);
        if (!combined) return std::unexpected(std::move(combined.error()));
        return SettingsDocument(std::move(*combined));
    }
    std::expected<SyncedPreferences, JSONError> synced = SyncedPreferences::fromJSON(element);
    if (!synced) return std::unexpected(std::move(synced.error()));
    return SettingsDocument(std::move(*synced));
}

}  // namespace

// Choices of other engines are left alone. The model text goes through
// TranscriptionLanguage::migrated(), so the new choice carries that language's storage value and
// not the old text.
void migratePlatformEngine(DevicePreferences& device, const TranscriptionEngines& engines) {
    if (!device.systemSpeechChosen()) return;
    const ModelChoice migrated(engines.analyzerAvailable ? AIProvider::systemSpeechAnalyzer : AIProvider::onDevice,
                               TranscriptionLanguage::migrated(device.transcription.model).storageValue());
    if (migrated != device.transcription) device.transcription = migrated;
}

Loaded load(const MeetingRepository& repository, FileSystem& files, const TranscriptionEngines& engines,
            const AppSettings& current) {
    Loaded loaded{.settings = current};
    // The backup counts too: a machine whose device document is gone but whose backup remains is
    // not opening the library for the first time, so its choice is not replaced by the default.
    const bool deviceDocumentExists = files.exists(repository.deviceSettingsURL()) ||
                                      files.exists(MeetingRepository::backupURL(repository.deviceSettingsURL()));
    MeetingRepository::Decoded<SettingsDocument> document =
        repository.decode<SettingsDocument>(repository.settingsURL(), readSettingsDocument);
    if (document.notice) loaded.notices.push_back(std::move(*document.notice));
    if (!document.value) {
        loaded.settings.device.transcription = engines.defaultChoice();
    } else if (AppSettings* combined = std::get_if<AppSettings>(&*document.value)) {
        // The combined object carries both halves, so the device document is not read here and no
        // default choice is applied.
        loaded.settings = std::move(*combined);
        loaded.legacy = true;
    } else {
        MeetingRepository::Decoded<DevicePreferences> device =
            repository.decode<DevicePreferences>(repository.deviceSettingsURL());
        if (device.notice) loaded.notices.push_back(std::move(*device.notice));
        // A device document that gives no value falls back to the built-in preferences; the
        // machine's default transcription choice is added only when neither the document nor its
        // backup exists.
        DevicePreferences preferences = std::move(device.value).value_or(DevicePreferences());
        if (!deviceDocumentExists) preferences.transcription = engines.defaultChoice();
        loaded.settings = AppSettings{.synced = std::get<SyncedPreferences>(std::move(*document.value)),
                                      .device = std::move(preferences)};
    }
    return loaded;
}

// Stops at the first failure and undoes nothing: when the synced write fails, the new device
// document stays in place.
[[nodiscard]] std::expected<std::vector<MeetingRepository::DocumentSaved>, StorageError> write(
    const MeetingRepository& repository, FileSystem& files, const AppSettings& settings, bool& legacy) {
    if (legacy) {
        // This copy has to come before the synced write below, which replaces the combined object
        // at the same path. The flag is cleared only after the copy succeeded, so a failed copy is
        // tried again by the next write that gets the flag.
        if (std::expected<void, StorageError> kept = repository.preserveLegacyDocument(repository.settingsURL());
            !kept) {
            return std::unexpected(std::move(kept.error()));
        }
        legacy = false;
    }
    if (std::expected<void, FileError> made = files.createFolderDurably(repository.deviceSettingsURL().parent_path(),
                                                                        FileModes::privateFolder, repository.root());
        !made) {
        return std::unexpected(StorageError::file(made.error()));
    }
    std::vector<MeetingRepository::DocumentSaved> notices;
    const auto written = [&](const std::expected<MeetingRepository::DocumentSaved, StorageError>& saved) {
        if (saved && saved->notice) notices.push_back(*saved);
        return saved.has_value();
    };
    // The device half goes first because load() takes it from this document alone once
    // "settings.json" holds just the synced half. In the other order, a failure here would make a
    // library coming from the combined form read back default device values.
    const std::expected<std::string, StorageError> device = DocumentCoding::encoded(settings.device);
    if (!device) return std::unexpected(device.error());
    const auto deviceSaved = repository.writeWithBackup<DevicePreferences>(*device, repository.deviceSettingsURL());
    if (!written(deviceSaved)) return std::unexpected(deviceSaved.error());
    const std::expected<std::string, StorageError> synced = DocumentCoding::encoded(settings.synced);
    if (!synced) return std::unexpected(synced.error());
    // The stored text may still be the older combined object, so the test for a readable previous
    // version uses the reader that accepts both forms.
    const auto syncedSaved = repository.writeWithBackup(*synced, repository.settingsURL(), [](std::string_view stored) {
        return DocumentCoding::decoded<SettingsDocument>(stored, readSettingsDocument).has_value();
    });
    if (!written(syncedSaved)) return std::unexpected(syncedSaved.error());
    return notices;
}

}  // namespace nolt::SettingsDocuments
