// The person's disclosure message and whether to be reminded to share it when a recording
// starts, kept per library in "consent-preferences.json" (the app's consent store is its only
// reader and writer).
//
// Stored as one object: the kept unknown keys first, then "schemaVersion" (always 2, ignored
// on reading), "remindOnStart" (a value that is not a boolean reads as true) and "template" (a
// value that is not a text reads as the casual preset; an empty text stays empty). Reading
// fails only when the value is not an object. Equal over all fields, kept keys included.
// A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/retention/RetentionDefaults.h"

#include <expected>
#include <string>

namespace nolt {

struct ConsentPreferences {
    static constexpr std::string_view fileName = "consent-preferences.json";

    bool remindOnStart = RetentionDefaults::ConsentPreferences::remindOnStart;
    // The disclosure message, possibly with "{meeting}"; `template` in the stored form.
    std::string messageTemplate{RetentionDefaults::ConsentPreferences::messageTemplate};
    UnknownFields unknownFields;

    [[nodiscard]] static std::expected<ConsentPreferences, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const ConsentPreferences&) const = default;
};

}  // namespace nolt
