#include "app/store/AppSettings.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONValue.h"

namespace nolt {

void AppSettings::setTranscriptionLanguage(const TranscriptionLanguage& language) {
    if (device.systemSpeechChosen()) {
        device.transcription.model = language.storageValue();
    } else {
        device.storedLanguage = language;
    }
}

namespace {

// Takes `member` from `after` into `into` when `after` changed it from `before`.
template <typename Record, typename Member>
void takeChanged(Record& into, const Record& before, const Record& after, Member Record::*member) {
    if (after.*member != before.*member) into.*member = after.*member;
}

}  // namespace

AppSettings AppSettings::withChange(AppSettings loaded, const AppSettings& before, const AppSettings& after) {
    SyncedPreferences& synced = loaded.synced;
    const SyncedPreferences& syncedWas = before.synced;
    const SyncedPreferences& syncedIs = after.synced;
    takeChanged(synced, syncedWas, syncedIs, &SyncedPreferences::audioRetention);
    takeChanged(synced, syncedWas, syncedIs, &SyncedPreferences::monthlyBudgetUSD);
    takeChanged(synced, syncedWas, syncedIs, &SyncedPreferences::includeMeetingMaterialsInAI);
    takeChanged(synced, syncedWas, syncedIs, &SyncedPreferences::vocabulary);
    takeChanged(synced, syncedWas, syncedIs, &SyncedPreferences::noteTemplates);
    takeChanged(synced, syncedWas, syncedIs, &SyncedPreferences::defaultNoteTemplateID);
    takeChanged(synced, syncedWas, syncedIs, &SyncedPreferences::unreadableNoteTemplates);
    takeChanged(synced, syncedWas, syncedIs, &SyncedPreferences::yourName);
    takeChanged(synced, syncedWas, syncedIs, &SyncedPreferences::unknownFields);
    if (syncedIs.defaultMeetingTemplate() != syncedWas.defaultMeetingTemplate()) {
        synced.setDefaultMeetingTemplate(syncedIs.defaultMeetingTemplate());
    }

    DevicePreferences& device = loaded.device;
    const DevicePreferences& was = before.device;
    const DevicePreferences& is = after.device;
    takeChanged(device, was, is, &DevicePreferences::writing);
    takeChanged(device, was, is, &DevicePreferences::transcription);
    takeChanged(device, was, is, &DevicePreferences::storedLanguage);
    takeChanged(device, was, is, &DevicePreferences::writingPrice);
    takeChanged(device, was, is, &DevicePreferences::transcriptionPrice);
    takeChanged(device, was, is, &DevicePreferences::comparison);
    takeChanged(device, was, is, &DevicePreferences::comparisonPrice);
    takeChanged(device, was, is, &DevicePreferences::claudeCLIPath);
    takeChanged(device, was, is, &DevicePreferences::codexCLIPath);
    takeChanged(device, was, is, &DevicePreferences::systemAudioEngine);
    takeChanged(device, was, is, &DevicePreferences::reduceMicEcho);
    takeChanged(device, was, is, &DevicePreferences::showRecordingIndicator);
    takeChanged(device, was, is, &DevicePreferences::speakerEngine);
    takeChanged(device, was, is, &DevicePreferences::whisperVocabularyBoosting);
    takeChanged(device, was, is, &DevicePreferences::callDetection);
    takeChanged(device, was, is, &DevicePreferences::unknownFields);
    takeChanged(device, was, is, &DevicePreferences::unknownChoices);
    return loaded;
}

std::expected<AppSettings, JSONError> AppSettings::fromJSON(JSONElement element) {
    std::expected<SyncedPreferences, JSONError> synced = SyncedPreferences::fromJSON(element);
    if (!synced) return std::unexpected(std::move(synced.error()));
    std::expected<DevicePreferences, JSONError> device = DevicePreferences::fromJSON(element);
    if (!device) return std::unexpected(std::move(device.error()));
    std::erase_if(synced->unknownFields,
                  [](const auto& field) { return DevicePreferences::deviceKeys().contains(field.first); });
    device->unknownFields.clear();
    return AppSettings{.synced = std::move(*synced), .device = std::move(*device)};
}

void AppSettings::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    device.encodeMembers(writer);
    // The synced half's own writing, merged member by member: keys the device half wrote
    // ("schemaVersion") stay as written.
    JSONWriter syncedWriter;
    synced.toJSON(syncedWriter);
    std::expected<std::string, JSONError> text = std::move(syncedWriter).finish();
    std::expected<JSONDocument, JSONError> document =
        text ? JSONDocument::parse(*text) : std::expected<JSONDocument, JSONError>(std::unexpected(text.error()));
    if (document) {
        if (std::expected<JSONObject, JSONError> object = document->root().object()) {
            for (const JSONObject::Member& member : *object) {
                if (member.key == "schemaVersion" || DevicePreferences::deviceKeys().contains(member.key)) continue;
                std::expected<JSONValue, JSONError> value = JSONCodec<JSONValue>::read(member.value);
                if (!value) continue;
                writer.key(member.key);
                writer.value(*value);
            }
        }
    }
    writer.endObject();
}

}  // namespace nolt
