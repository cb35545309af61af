// The settings that belong to the library rather than to one machine, the library's
// "settings.json": how long saved audio is kept, the monthly budget for paid AI work, whether
// text from meeting materials may be sent to AI, the person's vocabulary, note templates and
// default templates, and the person's name. The settings storage locates and replaces the
// file; this record reads and writes its content.
//
// Read leniently field by field: a value it cannot use falls back to the field's default,
// unknown keys are kept and written back first, a default preset text it does not know and
// note templates it cannot read are kept and written back, and the legacy truth value
// "retainAudio" is read when "audioRetention" gives nothing (and always written beside it).
// The whole read fails only when the document is not an object, "includeMeetingMaterialsInAI"
// is neither a truth value nor null, or "vocabulary" is neither a list of texts nor null.
// "schemaVersion" is written as 2 and never read. The record enforces no limits of its own.
//
// A monthly budget of 0 is kept as a budget of 0 (it holds every paid call), not read back as
// no budget. A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONValue.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/model/MeetingTemplate.h"
#include "core/model/NoteTemplate.h"
#include "core/model/AudioRetentionPolicy.h"

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

class SyncedPreferences {
public:
    AudioRetentionPolicy audioRetention = AudioRetentionPolicy::keepForever();
    // US dollars per month for paid AI calls; none means no budget.
    std::optional<double> monthlyBudgetUSD;
    bool includeMeetingMaterialsInAI = false;
    // Names and terms transcripts should spell right, in the person's order, kept exactly.
    std::vector<std::string> vocabulary;
    std::vector<NoteTemplate> noteTemplates;

    MeetingTemplate defaultMeetingTemplate() const { return defaultMeetingTemplate_; }
    // Assigning the default preset drops a kept unknown preset text.
    void setDefaultMeetingTemplate(MeetingTemplate preset) {
        defaultMeetingTemplate_ = preset;
        unknownDefaultMeetingTemplate_.reset();
    }

    // The note template new meetings use; not checked against `noteTemplates`.
    std::optional<UUID> defaultNoteTemplateID;
    // Stored note templates that could not be read, kept verbatim.
    std::vector<JSONValue> unreadableNoteTemplates;
    // The person's name, for the speaker of this machine's microphone.
    std::optional<std::string> yourName;
    UnknownFields unknownFields;

    // The stored default preset text when it names no preset of this version.
    const std::optional<std::string>& unknownDefaultMeetingTemplate() const { return unknownDefaultMeetingTemplate_; }

    // False exactly when audio is deleted after processing.
    bool retainAudio() const { return audioRetention.mode != AudioRetentionPolicy::Mode::deleteAfterProcessing; }
    // True turns "delete after processing" into "keep forever" and leaves any other policy
    // alone; false sets "delete after processing".
    void setRetainAudio(bool retain);

    [[nodiscard]] static std::expected<SyncedPreferences, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const SyncedPreferences&) const = default;

private:
    MeetingTemplate defaultMeetingTemplate_ = MeetingTemplate::general;
    std::optional<std::string> unknownDefaultMeetingTemplate_;
};

}  // namespace nolt
