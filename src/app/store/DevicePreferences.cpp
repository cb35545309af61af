/*
 * Turns this machine's preferences into their JSON document and back, and works out which model
 * choice and language are in force. fromJSON reads the three choices first, because the
 * transcription choice decides whether the language key is read at all. A choice with an unknown
 * provider gives way to the default and is set aside in unknownChoices, where storedChoice finds
 * it again when encodeMembers writes. Read failures stay in the reader until finish reports them.
 * A new preference has to be added to deviceKeys, fromJSON and encodeMembers together.
 */
#include "app/store/DevicePreferences.h"

#include "core/json/RecordReader.h"
#include "core/json/SchemaVersion.h"

namespace nolt {

using RecordCoding::encodeMember;

namespace {

// The document's keys: this device's preferences and the schema version.
const KnownKeys& devicePreferenceKeys() {
    // "schemaVersion" counts as known so that reading does not carry it along as an unknown field
    // beside the one encodeMembers writes itself.
    static const KnownKeys keys{DevicePreferences::deviceKeys(), {"schemaVersion"}};
    return keys;
}

// A choice by the rule of the three choice keys: absent gives the default; a provider this
// version does not know is remembered in `unknown` and gives the default too.
void readChoice(RecordReader& reader, std::string_view key, const ModelChoice& fallback, ModelChoice& field,
                std::map<std::string, DevicePreferences::UnknownChoice, std::less<>>& unknown) {
    std::optional<ModelChoice> read;
    reader.optional(key, read);
    if (!read) {
        field = fallback;
        return;
    }
    if (read->unknownProvider()) {
        // Both halves are kept: the original to write back, and the default to tell later whether
        // the person has since picked something else.
        unknown.insert_or_assign(std::string(key),
                                 DevicePreferences::UnknownChoice{.original = *read, .fallback = fallback});
        field = fallback;
        return;
    }
    field = std::move(*read);
}

}  // namespace

const ModelChoice& DevicePreferences::defaultWriting() {
    // Made on the first call, so the member initializers in the class can use it whatever the
    // order in which other statics are set up.
    static const ModelChoice choice(AIProvider::embeddedLlama,
                                    std::string(AIProvider(AIProvider::embeddedLlama).defaultWritingModel()));
    return choice;
}

const ModelChoice& DevicePreferences::defaultTranscription() {
    static const ModelChoice choice(AIProvider::whisper, "v2");
    return choice;
}

const ModelChoice& DevicePreferences::defaultComparison() {
    static const ModelChoice choice(AIProvider::anthropic, "claude-opus-5");
    return choice;
}

const KnownKeys& DevicePreferences::deviceKeys() {
    // AppSettings also uses this set to keep device keys out of the synced half. A key missing
    // here would be taken for an unknown field when the document is read.
    static const KnownKeys keys{"writing",
                                "transcription",
                                "transcriptionLanguage",
                                "writingPrice",
                                "transcriptionPrice",
                                "comparison",
                                "comparisonPrice",
                                "claudeCLIPath",
                                "codexCLIPath",
                                "systemAudioEngine",
                                "reduceMicEcho",
                                "showRecordingIndicator",
                                "speakerEngine",
                                "parakeetVocabularyBoosting",
                                "callDetection"};
    return keys;
}

bool DevicePreferences::systemSpeechChosen() const {
    // Looked at first, since an unknown provider cannot be compared with the known ones. fromJSON
    // does not leave one here, but the field is public and can be assigned.
    if (transcription.unknownProvider()) return false;
    return transcription.provider() == AIProvider::onDevice ||
           transcription.provider() == AIProvider::systemSpeechAnalyzer;
}

TranscriptionLanguage DevicePreferences::effectiveLanguage() const {
    return systemSpeechChosen() ? TranscriptionLanguage::migrated(transcription.model) : storedLanguage;
}

std::expected<DevicePreferences, JSONError> DevicePreferences::fromJSON(JSONElement element) {
    RecordReader reader(element);
    DevicePreferences preferences;
    readChoice(reader, "writing", defaultWriting(), preferences.writing, preferences.unknownChoices);
    readChoice(reader, "transcription", defaultTranscription(), preferences.transcription, preferences.unknownChoices);
    readChoice(reader, "comparison", defaultComparison(), preferences.comparison, preferences.unknownChoices);
    // Needs the transcription choice read above. An unknown provider has already become the
    // whisper default by now, so the language key is read in that case too.
    if (!preferences.systemSpeechChosen()) {
        reader.lenient("transcriptionLanguage", preferences.storedLanguage, TranscriptionLanguage::automatic());
    }
    reader.defaulted("writingPrice", preferences.writingPrice);
    reader.defaulted("transcriptionPrice", preferences.transcriptionPrice);
    reader.defaulted("comparisonPrice", preferences.comparisonPrice);
    reader.defaulted("claudeCLIPath", preferences.claudeCLIPath);
    reader.defaulted("codexCLIPath", preferences.codexCLIPath);
    // These two are read from the object directly and not through the reader, so they wait until
    // it is known that the reader has not failed. An absent engine key leaves the member at
    // automatic.
    if (!reader.failed()) {
        const JSONObject object = reader.object();
        if (std::optional<std::string> engine = RecordCoding::decodeLenient<std::string>(object, "systemAudioEngine")) {
            preferences.systemAudioEngine = systemAudioEngineFromText(*engine).value_or(SystemAudioEngine::automatic);
        }
        if (std::optional<std::string> engine = RecordCoding::decodeLenient<std::string>(object, "speakerEngine")) {
            preferences.speakerEngine = speakerEngineFromText(*engine);
        }
    }
    reader.lenient("reduceMicEcho", preferences.reduceMicEcho, false);
    reader.lenient("showRecordingIndicator", preferences.showRecordingIndicator, true);
    // The stored key and the member have different names. The key must stay the same here, in
    // deviceKeys and in encodeMembers, or a switch already stored as false would read as true.
    reader.lenient("parakeetVocabularyBoosting", preferences.whisperVocabularyBoosting, true);
    reader.lenient("callDetection", preferences.callDetection, CallDetectionPreferences());
    reader.unknownFields(devicePreferenceKeys(), preferences.unknownFields);
    return std::move(reader).finish(std::move(preferences));
}

const ModelChoice& DevicePreferences::storedChoice(std::string_view key, const ModelChoice& current) const {
    const auto found = unknownChoices.find(key);
    // An unknown "writing" choice is in memory as the default, so the two are equal and the
    // original is written. Once the person picks another model they differ, and the pick is
    // written. The comparison is by value and the entry stays in the map.
    if (found != unknownChoices.end() && found->second.fallback == current) return found->second.original;
    return current;
}

void DevicePreferences::encodeMembers(JSONWriter& writer) const {
    RecordCoding::encodeUnknownFields(writer, unknownFields, devicePreferenceKeys());
    encodeMember(writer, "schemaVersion", SchemaVersion::current);
    encodeMember(writer, "writing", storedChoice("writing", writing));
    encodeMember(writer, "transcription", storedChoice("transcription", transcription));
    // With a system speech engine this is the language held in the choice's model text, not
    // storedLanguage, and fromJSON passes over the key while such an engine is chosen.
    encodeMember(writer, "transcriptionLanguage", effectiveLanguage());
    encodeMember(writer, "writingPrice", writingPrice);
    encodeMember(writer, "transcriptionPrice", transcriptionPrice);
    encodeMember(writer, "comparison", storedChoice("comparison", comparison));
    encodeMember(writer, "comparisonPrice", comparisonPrice);
    encodeMember(writer, "claudeCLIPath", claudeCLIPath);
    encodeMember(writer, "codexCLIPath", codexCLIPath);
    encodeMember(writer, "systemAudioEngine", std::string(storedText(systemAudioEngine)));
    encodeMember(writer, "reduceMicEcho", reduceMicEcho);
    encodeMember(writer, "showRecordingIndicator", showRecordingIndicator);
    encodeMember(writer, "speakerEngine", std::string(storedText(speakerEngine)));
    encodeMember(writer, "parakeetVocabularyBoosting", whisperVocabularyBoosting);
    encodeMember(writer, "callDetection", callDetection);
}

void DevicePreferences::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMembers(writer);
    writer.endObject();
}

}  // namespace nolt
