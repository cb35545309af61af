/*
 * Reads and writes a set of preferences, passing over much of what it cannot use. Values read
 * leniently leave the default in place when they do not fit, while a failure recorded by the
 * reader is reported by finish at the end. An unknown preset's text, unreadable note templates and
 * unknown keys are carried along so that toJSON can write them back.
 */
#include "core/model/SyncedPreferences.h"

#include "core/json/RecordReader.h"
#include "core/json/SchemaVersion.h"
#include "core/text/Whitespace.h"

namespace nolt {

using RecordCoding::encodeMember;

namespace {

// "schemaVersion" is listed although fromJSON does not read it: toJSON writes the current version
// itself, and an unlisted key would also be kept as an unknown field.
const KnownKeys& syncedPreferenceKeys() {
    static const KnownKeys keys{"schemaVersion",
                                "retainAudio",
                                "audioRetention",
                                "monthlyBudgetUSD",
                                "includeMeetingMaterialsInAI",
                                "vocabulary",
                                "noteTemplates",
                                "defaultMeetingTemplate",
                                "defaultNoteTemplateID",
                                "yourName"};
    return keys;
}

}  // namespace

// Passing true replaces only the delete mode. Another policy already chosen stays, so repeating
// the call does not turn it into keeping forever.
void SyncedPreferences::setRetainAudio(bool retain) {
    if (!retain) {
        audioRetention = AudioRetentionPolicy::deleteAfterProcessing();
    } else if (audioRetention.mode == AudioRetentionPolicy::Mode::deleteAfterProcessing) {
        audioRetention = AudioRetentionPolicy::keepForever();
    }
}

std::expected<SyncedPreferences, JSONError> SyncedPreferences::fromJSON(JSONElement element) {
    RecordReader reader(element);
    SyncedPreferences preferences;
    // No member has been read yet, so a failure here comes from the element itself, and it has to
    // be ruled out before its object is used.
    if (reader.failed()) {
        return std::move(reader).finish(std::move(preferences));
    }
    const JSONObject object = reader.object();

    // A readable "audioRetention" wins over "retainAudio". Failing that, only an explicit false
    // changes anything: true or an unusable value leaves the default, because an empty optional
    // does not equal false.
    if (std::optional<AudioRetentionPolicy> policy =
            RecordCoding::decodeLenient<AudioRetentionPolicy>(object, "audioRetention")) {
        preferences.audioRetention = std::move(*policy);
    } else if (RecordCoding::decodeLenient<bool>(object, "retainAudio") == false) {
        preferences.audioRetention = AudioRetentionPolicy::deleteAfterProcessing();
    }
    // A budget of 0 is a budget; only a negative amount, or no number, means none.
    const std::optional<double> budget = RecordCoding::decodeLenient<double>(object, "monthlyBudgetUSD");
    if (budget && *budget >= 0) {
        preferences.monthlyBudgetUSD = budget;
    }
    reader.defaulted("includeMeetingMaterialsInAI", preferences.includeMeetingMaterialsInAI);
    reader.defaulted("vocabulary", preferences.vocabulary);
    if (!reader.failed()) {
        std::expected<std::optional<std::vector<NoteTemplate>>, JSONError> templates =
            RecordCoding::decodeLossyArray<NoteTemplate>(object, "noteTemplates", preferences.unreadableNoteTemplates);
        // The outer check asks whether decoding worked, the inner one whether it gave a list; if
        // either fails, noteTemplates keeps its default.
        if (templates && *templates) {
            preferences.noteTemplates = std::move(**templates);
        }
    }
    if (std::optional<std::string> preset =
            RecordCoding::decodeLenient<std::string>(object, "defaultMeetingTemplate")) {
        if (std::optional<MeetingTemplate> known = MeetingTemplate::fromRawValue(*preset)) {
            preferences.defaultMeetingTemplate_ = *known;
        } else {
            // The known preset stays at its default and the raw text is held beside it. toJSON
            // prefers that text, so an unknown preset survives a save.
            preferences.unknownDefaultMeetingTemplate_ = std::move(*preset);
        }
    }
    reader.lenient("defaultNoteTemplateID", preferences.defaultNoteTemplateID);
    if (std::optional<std::string> name = RecordCoding::decodeLenient<std::string>(object, "yourName")) {
        const std::string_view trimmed = Whitespace::trimmed(*name);
        // A name made only of whitespace counts as no name and leaves the default.
        if (!trimmed.empty()) {
            preferences.yourName = std::string(trimmed);
        }
    }
    reader.unknownFields(syncedPreferenceKeys(), preferences.unknownFields);
    return std::move(reader).finish(std::move(preferences));
}

void SyncedPreferences::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, syncedPreferenceKeys());
    encodeMember(writer, "schemaVersion", SchemaVersion::current);
    encodeMember(writer, "retainAudio", retainAudio());
    encodeMember(writer, "audioRetention", audioRetention);
    encodeMember(writer, "monthlyBudgetUSD", monthlyBudgetUSD);
    encodeMember(writer, "includeMeetingMaterialsInAI", includeMeetingMaterialsInAI);
    encodeMember(writer, "vocabulary", vocabulary);
    RecordCoding::encodeLossyArray(writer, "noteTemplates", noteTemplates, &unreadableNoteTemplates);
    writer.key("defaultMeetingTemplate");
    writer.string(unknownDefaultMeetingTemplate_ ? std::string_view(*unknownDefaultMeetingTemplate_)
                                                 : defaultMeetingTemplate_.rawValue());
    encodeMember(writer, "defaultNoteTemplateID", defaultNoteTemplateID);
    encodeMember(writer, "yourName", yourName);
    writer.endObject();
}

}  // namespace nolt
