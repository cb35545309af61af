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
