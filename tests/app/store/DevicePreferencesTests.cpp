/*
 * Reads preferences and settings from JSON text, writes them back, and compares both the values
 * and the text. The helpers read and written are the two directions, so a test can follow a value
 * through a rewrite. Together the cases draw the line between values that fall back to a default,
 * values that make the document unreadable, and unknown content that is carried along. The last
 * test covers the choice of a transcription engine from what the machine has.
 */
#include "app/store/AppSettings.h"
#include "app/store/DevicePreferences.h"
#include "app/store/TranscriptionEngines.h"
#include "core/json/JSONDocument.h"
#include "core/model/Meeting.h"
#include "core/storage/DocumentCoding.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

// The text has to be well-formed JSON even where the record should be refused: parsing is expected
// to succeed, so an error that comes back is about the record.
template <class Record>
std::expected<Record, JSONError> read(std::string_view text) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    EXPECT_TRUE(document) << text;
    return Record::fromJSON(document->root());
}

template <class Record>
std::string written(const Record& record) {
    return *DocumentCoding::encoded(record);
}

// The text is compared byte for byte, so the order of the keys counts too. The js delimiter is
// needed because the bracket that closes (built in) is followed by a quote, which would end a
// plain raw string.
constexpr std::string_view kDefaultDocument =
    R"js({"schemaVersion":2,"writing":{"provider":"On-device writing (built in)","model":"gemma4-e2b-it-qat"},)js"
    R"js("transcription":{"provider":"On-device (Parakeet)","model":"v2"},"transcriptionLanguage":"auto",)js"
    R"js("writingPrice":{"inputPerMillion":0,"outputPerMillion":0,"transcriptionPerMinute":0},)js"
    R"js("transcriptionPrice":{"inputPerMillion":0,"outputPerMillion":0,"transcriptionPerMinute":0},)js"
    R"js("comparison":{"provider":"Anthropic","model":"claude-opus-5"},)js"
    R"js("comparisonPrice":{"inputPerMillion":0,"outputPerMillion":0,"transcriptionPerMinute":0},)js"
    R"js("claudeCLIPath":"","codexCLIPath":"","systemAudioEngine":"automatic","reduceMicEcho":false,)js"
    R"js("showRecordingIndicator":true,"speakerEngine":"automatic","parakeetVocabularyBoosting":true,)js"
    R"js("callDetection":{"enabled":true,"apps":{}}})js";

TEST(DevicePreferences, anEmptyObjectReadsAsTheDefaultsAndWritesEveryKey) {
    std::expected<DevicePreferences, JSONError> preferences = read<DevicePreferences>("{}");
    ASSERT_TRUE(preferences);
    EXPECT_EQ(*preferences, DevicePreferences());
    EXPECT_TRUE(preferences->unknownFields.empty());
    EXPECT_EQ(written(*preferences), kDefaultDocument);
}

TEST(DevicePreferences, theFreshDefaultsSendNothingOffTheMachine) {
    const DevicePreferences preferences;
    EXPECT_FALSE(preferences.writing.provider().sendsDataOffDevice());
    EXPECT_FALSE(preferences.transcription.provider().sendsDataOffDevice());
    EXPECT_TRUE(preferences.writing.provider().supportsWriting());
    EXPECT_FALSE(TranscriptionEngines().defaultChoice().provider().sendsDataOffDevice());
}

TEST(DevicePreferences, aProviderOfANewerVersionSurvivesRewritesUntilAnotherIsChosen) {
    std::expected<DevicePreferences, JSONError> preferences =
        read<DevicePreferences>(R"js({"writing":{"provider":"Future Writer","model":"f-1"}})js");
    ASSERT_TRUE(preferences);
    // An unrecognised provider reads as the default choice, while its stored text is kept for the
    // next write.
    EXPECT_EQ(preferences->writing, DevicePreferences::defaultWriting());
    EXPECT_NE(written(*preferences).find(R"js("writing":{"provider":"Future Writer","model":"f-1"})js"),
              std::string::npos);

    // Once a different choice is assigned, it is written in place of the kept text.
    preferences->writing = ModelChoice(AIProvider::ollama, "llama3");
    EXPECT_NE(written(*preferences).find(R"js("writing":{"provider":"Ollama (local)","model":"llama3"})js"),
              std::string::npos);
}

TEST(DevicePreferences, aSystemSpeechEngineKeepsItsLanguageInTheModelText) {
    std::expected<DevicePreferences, JSONError> preferences = read<DevicePreferences>(
        R"js({"transcription":{"provider":"On-device (Apple SpeechAnalyzer)","model":"de-DE"},)js"
        R"js("transcriptionLanguage":"fr"})js");
    ASSERT_TRUE(preferences);
    // The model text de-DE wins over the separate key fr. The stored language reads as automatic,
    // the language in force is worked out from the model, and the rewrite puts de-DE under the
    // key.
    EXPECT_TRUE(preferences->storedLanguage.isAuto());
    // The language in force is asked of AppSettings, which joins the two halves, so the device
    // half is wrapped in one with an empty synced half.
    const AppSettings settings{.synced = {}, .device = *preferences};
    EXPECT_EQ(settings.transcriptionLanguage(), TranscriptionLanguage::migrated("de-DE"));
    EXPECT_NE(written(*preferences).find(R"js("transcriptionLanguage":"de-DE")js"), std::string::npos);
}

TEST(DevicePreferences, unusableSwitchesFallBackToTheirDefaults) {
    struct Case {
        std::string_view document;
        DevicePreferences expected;
    };
    // The three hold the same defaults; their names tell which default a row relies on.
    DevicePreferences echoOff;
    DevicePreferences indicatorOn;
    DevicePreferences automaticEngine;
    const Case cases[] = {
        {R"js({"systemAudioEngine":"pipeTap"})js", automaticEngine},
        {R"js({"reduceMicEcho":"yes"})js", echoOff},
        {R"js({"showRecordingIndicator":"no"})js", indicatorOn},
        {R"js({"speakerEngine":7})js", automaticEngine},
        {R"js({"callDetection":[1]})js", DevicePreferences()},
        {R"js({"callDetection":{"enabled":"off","apps":3}})js", DevicePreferences()},
    };
    for (const Case& c : cases) {
        std::expected<DevicePreferences, JSONError> preferences = read<DevicePreferences>(c.document);
        ASSERT_TRUE(preferences) << c.document;
        EXPECT_EQ(*preferences, c.expected) << c.document;
    }
    // Unlike an unrecognised provider, an unusable engine is not kept: the next write replaces it
    // with the default.
    std::expected<DevicePreferences, JSONError> engine =
        read<DevicePreferences>(R"js({"systemAudioEngine":"pipeTap"})js");
    EXPECT_NE(written(*engine).find(R"js("systemAudioEngine":"automatic")js"), std::string::npos);
}

TEST(DevicePreferences, malformedStrictValuesMakeTheDocumentUnreadable) {
    // In order: a price without its other two amounts, a number for a path, a choice without a
    // provider, a provider that is a number, and a root that is not an object.
    for (std::string_view document :
         {R"js({"writingPrice":{"inputPerMillion":1}})js", R"js({"claudeCLIPath":42})js",
          R"js({"writing":{"model":"gpt"}})js", R"js({"comparison":{"provider":3,"model":"x"}})js", R"js([1])js"}) {
        EXPECT_FALSE(read<DevicePreferences>(document)) << document;
    }
}

TEST(DevicePreferences, unknownKeysAreWrittenFirstAndTheVersionIsRewritten) {
    std::expected<DevicePreferences, JSONError> preferences =
        read<DevicePreferences>(R"js({"schemaVersion":7,"zeta":{"a":1}})js");
    ASSERT_TRUE(preferences);
    // The unknown key comes first, and version 7 is replaced by 2. The first 34 characters end
    // just after the comma that follows the version.
    EXPECT_EQ(written(*preferences).substr(0, 34), R"js({"zeta":{"a":1},"schemaVersion":2,)js");
    DevicePreferences plain;
    // Unknown fields take part in equality, so the two differ until these are copied over.
    EXPECT_NE(*preferences, plain);
    plain.unknownFields = preferences->unknownFields;
    EXPECT_EQ(*preferences, plain);
}

TEST(AppSettings, theCombinedFormGivesEachKeyToOneHalf) {
    std::expected<AppSettings, JSONError> settings = read<AppSettings>(
        R"js({"yourName":"Ada","writing":{"provider":"OpenAI","model":"gpt-4.1-mini"},"extra":true})js");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->synced.yourName, "Ada");
    EXPECT_EQ(settings->device.writing, ModelChoice(AIProvider::openAI, "gpt-4.1-mini"));
    // A key that belongs to the device half is not left among the unknown fields of the synced
    // half. One that neither half knows is kept by the synced half alone, so it has a single owner
    // when the two are written together.
    EXPECT_FALSE(settings->synced.unknownFields.contains("writing"));
    EXPECT_TRUE(settings->synced.unknownFields.contains("extra"));
    EXPECT_TRUE(settings->device.unknownFields.empty());

    std::expected<AppSettings, JSONError> again = read<AppSettings>(written(*settings));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *settings);
}

TEST(TranscriptionEngines, theFirstChoiceFollowsTheEnginesOfTheMachine) {
    struct Case {
        TranscriptionEngines engines;
        ModelChoice expected;
    };
    // The v3 model goes before v2, and either goes before the analyzer, which is chosen when
    // neither is present. With nothing available the choice is onDevice with auto.
    const Case cases[] = {
        {{.v2Present = false, .v3Present = false, .analyzerAvailable = true},
         {AIProvider::systemSpeechAnalyzer, "auto"}},
        {{.v2Present = true, .v3Present = false, .analyzerAvailable = true}, {AIProvider::whisper, "v2"}},
        {{.v2Present = true, .v3Present = false, .analyzerAvailable = false}, {AIProvider::whisper, "v2"}},
        {{.v2Present = true, .v3Present = true, .analyzerAvailable = true}, {AIProvider::whisper, "v3"}},
        {{.v2Present = false, .v3Present = true, .analyzerAvailable = false}, {AIProvider::whisper, "v3"}},
        {{.v2Present = false, .v3Present = false, .analyzerAvailable = false}, {AIProvider::onDevice, "auto"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.engines.defaultChoice(), c.expected);
}

}  // namespace
}  // namespace nolt
