#include "app/store/AppSettings.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONValue.h"

#include <algorithm>
#include <map>
#include <string>

namespace nolt {

void AppSettings::setTranscriptionLanguage(const TranscriptionLanguage& language) {
    if (device.systemSpeechChosen()) {
        device.transcription.model = language.storageValue();
    } else {
        device.storedLanguage = language;
    }
}

namespace {

using StoredMembers = std::map<std::string, JSONValue, std::less<>>;

// A half of the settings as its stored members, key by key: what it holds is listed once, by its
// coding, so a member added later is merged too.
template <typename Half>
StoredMembers storedMembers(const Half& half) {
    StoredMembers members;
    JSONWriter writer;
    half.toJSON(writer);
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    if (!text) return members;
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*text);
    if (!document) return members;
    std::expected<JSONObject, JSONError> object = document->root().object();
    if (!object) return members;
    for (const JSONObject::Member& member : *object) {
        std::expected<JSONValue, JSONError> value = JSONCodec<JSONValue>::read(member.value);
        if (value) members.emplace(std::string(member.key), std::move(*value));
    }
    return members;
}

// A list the person changed keeps what was loaded: the elements they removed go, the ones they
// added follow, in their order (a term added while the stored vocabulary was being read joins it).
JSONValue changedList(const JSONValue::Array& loaded, const JSONValue::Array& before, const JSONValue::Array& after) {
    const auto holds = [](const JSONValue::Array& list, const JSONValue& element) {
        return std::ranges::find(list, element) != list.end();
    };
    JSONValue::Array result;
    for (const JSONValue& element : loaded) {
        if (holds(after, element) || !holds(before, element)) result.push_back(element);
    }
    for (const JSONValue& element : after) {
        if (!holds(before, element) && !holds(result, element)) result.push_back(element);
    }
    return JSONValue(std::move(result));
}

// `loaded` with each member `after` changed from `before`, read back as its own file is, so each
// half keeps its own members, the ones this version does not know among them.
template <typename Half>
Half withChangedMembers(Half loaded, const Half& before, const Half& after) {
    StoredMembers merged = storedMembers(loaded);
    const StoredMembers was = storedMembers(before);
    const StoredMembers is = storedMembers(after);
    bool changed = false;
    for (const auto& [key, value] : is) {
        const auto earlier = was.find(key);
        if (earlier != was.end() && earlier->second == value) continue;
        const auto held = merged.find(key);
        const bool lists = earlier != was.end() && held != merged.end() && value.array() && earlier->second.array() &&
                           held->second.array();
        merged.insert_or_assign(
            key, lists ? changedList(*held->second.array(), *earlier->second.array(), *value.array()) : value);
        changed = true;
    }
    for (const auto& [key, value] : was) {
        if (!is.contains(key)) changed = merged.erase(key) > 0 || changed;
    }
    if (!changed) return loaded;
    JSONWriter writer;
    writer.beginObject();
    for (const auto& [key, value] : merged) {
        writer.key(key);
        writer.value(value);
    }
    writer.endObject();
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    if (!text) return loaded;
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*text);
    if (!document) return loaded;
    std::expected<Half, JSONError> result = Half::fromJSON(document->root());
    return result ? std::move(*result) : loaded;
}

}  // namespace

AppSettings AppSettings::withChange(AppSettings loaded, const AppSettings& before, const AppSettings& after) {
    loaded.synced = withChangedMembers(std::move(loaded.synced), before.synced, after.synced);
    loaded.device = withChangedMembers(std::move(loaded.device), before.device, after.device);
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
