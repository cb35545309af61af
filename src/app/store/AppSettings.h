// The one settings value the app reads and edits: the library-wide SyncedPreferences (the
// library's "settings.json") and this machine's DevicePreferences ("local/device-settings.json").
// The meeting store holds the current value and writes both documents whenever it changes.
//
// fromJSON and toJSON are the older combined form, both halves in one object, which libraries
// kept in "settings.json" before the halves were split: reading it gives each device key to
// `device` only and every other unknown key to `synced` only. A plain value: any thread.
#pragma once

#include "app/store/DevicePreferences.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/SyncedPreferences.h"
#include "core/model/TranscriptionLanguage.h"

#include <expected>

namespace nolt {

struct AppSettings {
    SyncedPreferences synced;
    DevicePreferences device;

    // The transcription language in force (DevicePreferences::effectiveLanguage). Assigning
    // stores it where the chosen engine keeps it: in the choice's model text for a system
    // speech engine, else in `device.storedLanguage`.
    TranscriptionLanguage transcriptionLanguage() const { return device.effectiveLanguage(); }
    void setTranscriptionLanguage(const TranscriptionLanguage& language);

    // `loaded` with each field that `after` changed from `before` taken from `after`: a change
    // the person made while the stored settings were still being read, applied over them. A
    // field is one member of the stored settings (the call detection switches are one field).
    [[nodiscard]] static AppSettings withChange(AppSettings loaded, const AppSettings& before,
                                                const AppSettings& after);

    [[nodiscard]] static std::expected<AppSettings, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const AppSettings&) const = default;
};

}  // namespace nolt
