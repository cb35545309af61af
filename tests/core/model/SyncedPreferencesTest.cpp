/*
 * Fixes how SyncedPreferences reads from and writes to JSON, using literal documents as stored
 * input. A test typically decodes text through readablePreferences, checks the fields, then
 * encodes the value again to see what would be stored. Together the tests separate three
 * treatments of bad input: fall back to a default, keep the original text for writing back, or
 * fail the whole read. Several checks compare encoded text exactly, so key order and the omission
 * of absent optionals are part of what is fixed.
 */
#include "core/model/SyncedPreferences.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using namespace test;

// A failed read is recorded without stopping the test, and default preferences stand in for the
// result. A later check that expects defaults can therefore still pass, and the message carrying
// the input text is what reveals the failure.
SyncedPreferences readablePreferences(std::string_view text) {
    std::expected<SyncedPreferences, JSONError> preferences = decoded<SyncedPreferences>(text);
    EXPECT_TRUE(preferences) << text;
    return preferences.value_or(SyncedPreferences());
}

TEST(SyncedPreferencesTest, AnEmptyDocumentReadsAsNewAndWritesEveryKey) {
    const SyncedPreferences preferences = readablePreferences("{}");
    EXPECT_EQ(preferences, SyncedPreferences());
    // Comparing the whole text pins the key order and shows that optionals with no value, such as
    // the name and the budget, leave no key behind.
    EXPECT_EQ(encoded(preferences), R"({"schemaVersion":2,"retainAudio":true,"audioRetention":{"mode":"keepForever"},)"
                                    R"("includeMeetingMaterialsInAI":false,"vocabulary":[],"noteTemplates":[],)"
                                    R"("defaultMeetingTemplate":"general"})");
}

TEST(SyncedPreferencesTest, RetentionFromThePolicyOrTheLegacyFlag) {
    struct Case {
        const char* stored;
        AudioRetentionPolicy policy;
    };
    // A readable policy object wins over the flag, so 30 days stands although the flag is false.
    // When the policy is a bare string the flag decides again, and a flag that is null or not a
    // boolean counts as true.
    const std::vector<Case> cases = {
        {R"({"retainAudio":false})", AudioRetentionPolicy::deleteAfterProcessing()},
        {R"({"retainAudio":true})", AudioRetentionPolicy::keepForever()},
        {R"({"retainAudio":null})", AudioRetentionPolicy::keepForever()},
        {R"({"retainAudio":"no"})", AudioRetentionPolicy::keepForever()},
        {R"({"audioRetention":{"mode":"deleteAfterDays","days":30},"retainAudio":false})",
         {AudioRetentionPolicy::Mode::deleteAfterDays, 30}},
        {R"({"audioRetention":"deleteAfterDays","retainAudio":false})", AudioRetentionPolicy::deleteAfterProcessing()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readablePreferences(c.stored).audioRetention, c.policy) << c.stored;
    }
    // The flag is written from the policy, not copied from the input: the 30-day case was stored
    // with false and comes out true. The index refers to that case, so a case inserted before it
    // shifts the meaning of this check.
    EXPECT_NE(encoded(readablePreferences(cases[4].stored)).find(R"("retainAudio":true)"), std::string::npos);
}

TEST(SyncedPreferencesTest, RetainAudioChangesOnlyWhatItMust) {
    // A mode that is not known keeps its raw text and counts as retaining audio.
    SyncedPreferences preferences = readablePreferences(R"({"audioRetention":{"mode":"archive"}})");
    EXPECT_TRUE(preferences.retainAudio());
    // Setting true on a policy that already retains must change nothing, otherwise the unknown
    // mode here or the 14 days below would be replaced by keepForever.
    preferences.setRetainAudio(true);
    EXPECT_EQ(preferences.audioRetention.mode.rawValue, "archive");
    preferences.audioRetention = {AudioRetentionPolicy::Mode::deleteAfterDays, 14};
    preferences.setRetainAudio(true);
    EXPECT_EQ(preferences.audioRetention.days, 14);
    // Switching off replaces the policy, so the 14 days are lost and switching on again gives
    // keepForever.
    preferences.setRetainAudio(false);
    EXPECT_EQ(preferences.audioRetention, AudioRetentionPolicy::deleteAfterProcessing());
    EXPECT_FALSE(preferences.retainAudio());
    preferences.setRetainAudio(true);
    EXPECT_EQ(preferences.audioRetention, AudioRetentionPolicy::keepForever());
}

TEST(SyncedPreferencesTest, MonthlyBudgetOfZeroStaysABudget) {
    struct Case {
        const char* stored;
        std::optional<double> budget;
    };
    // Zero is a real limit and must stay distinct from having no budget. A negative number, null
    // or a number in quotes reads as no budget without failing the document.
    const std::vector<Case> cases = {
        {R"({"monthlyBudgetUSD":25})", 25},   {R"({"monthlyBudgetUSD":0})", 0},     {R"({"monthlyBudgetUSD":-5})", {}},
        {R"({"monthlyBudgetUSD":null})", {}}, {R"({"monthlyBudgetUSD":"25"})", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readablePreferences(c.stored).monthlyBudgetUSD, c.budget) << c.stored;
    }
    SyncedPreferences blocked;
    blocked.monthlyBudgetUSD = 0;
    // An empty optional does not equal 0.0, so this fails if zero is dropped either in writing or
    // in reading.
    EXPECT_EQ(readablePreferences(encoded(blocked)).monthlyBudgetUSD, 0.0);
    EXPECT_EQ(encoded(SyncedPreferences()).find("monthlyBudgetUSD"), std::string::npos);
}

TEST(SyncedPreferencesTest, OnlyThreeValuesFailTheWholeRead) {
    // The values that do fail are a root that is not an object, a materials setting that is not a
    // boolean, and a vocabulary that is not a list of strings. The number 1 is not taken as true,
    // and one wrong word rejects the document.
    for (std::string_view bad :
         {R"([])", R"({"includeMeetingMaterialsInAI":1})", R"({"includeMeetingMaterialsInAI":"yes"})",
          R"({"vocabulary":"Nolt"})", R"({"vocabulary":["Nolt",5]})"}) {
        EXPECT_FALSE(decoded<SyncedPreferences>(bad)) << bad;
    }
    EXPECT_TRUE(readablePreferences(R"({"includeMeetingMaterialsInAI":true})").includeMeetingMaterialsInAI);
    // Null is treated like an absent key for both settings, so the read succeeds and the setting
    // is false.
    EXPECT_FALSE(
        readablePreferences(R"({"includeMeetingMaterialsInAI":null,"vocabulary":null})").includeMeetingMaterialsInAI);
}

TEST(SyncedPreferencesTest, VocabularyIsKeptExactly) {
    // Neither the repeated word nor the spaces around the second one are tidied away, on reading
    // or on writing.
    const SyncedPreferences preferences = readablePreferences(R"({"vocabulary":["Nolt"," OKR ","Nolt"]})");
    EXPECT_EQ(preferences.vocabulary, (std::vector<std::string>{"Nolt", " OKR ", "Nolt"}));
    EXPECT_EQ(jsonValue(encoded(preferences)).object()->at("vocabulary"), jsonValue(R"(["Nolt"," OKR ","Nolt"])"));
}

TEST(SyncedPreferencesTest, UnreadableNoteTemplatesAreKeptAfterTheReadableOnes) {
    const SyncedPreferences preferences = readablePreferences(
        R"({"noteTemplates":[{"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","title":"A"},{"title":"no id"},)"
        R"({"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","title":"C"}]})");
    ASSERT_EQ(preferences.noteTemplates.size(), 2u);
    // The entry without an id sat at index 1. It is held as raw JSON and written after both
    // readable templates, at index 2, so a round trip changes its position but not its content.
    EXPECT_EQ(preferences.unreadableNoteTemplates, std::vector<JSONValue>{jsonValue(R"({"title":"no id"})")});
    const JSONValue::Array written = *jsonValue(encoded(preferences)).object()->at("noteTemplates").array();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[2], jsonValue(R"({"title":"no id"})"));

    // A value that is not a list leaves both collections empty. Unlike the vocabulary, it does not
    // fail the read.
    const SyncedPreferences notAList = readablePreferences(R"({"noteTemplates":"A"})");
    EXPECT_TRUE(notAList.noteTemplates.empty());
    EXPECT_TRUE(notAList.unreadableNoteTemplates.empty());
}

TEST(SyncedPreferencesTest, DefaultPresetTextIsKeptUntilAssigned) {
    EXPECT_EQ(readablePreferences(R"({"defaultMeetingTemplate":"oneOnOne"})").defaultMeetingTemplate(),
              MeetingTemplate::oneOnOne);
    // The getter answers general for a name it does not know, while the stored name is still what
    // gets written. Assigning a preset discards that name, and the new one is written in its
    // place.
    SyncedPreferences preferences = readablePreferences(R"({"defaultMeetingTemplate":"retro"})");
    EXPECT_EQ(preferences.defaultMeetingTemplate(), MeetingTemplate::general);
    EXPECT_NE(encoded(preferences).find(R"("defaultMeetingTemplate":"retro")"), std::string::npos);
    preferences.setDefaultMeetingTemplate(MeetingTemplate::lecture);
    EXPECT_FALSE(preferences.unknownDefaultMeetingTemplate());
    EXPECT_NE(encoded(preferences).find(R"("defaultMeetingTemplate":"lecture")"), std::string::npos);
}

TEST(SyncedPreferencesTest, NameIdentifierVersionAndUnknownKeys) {
    const SyncedPreferences preferences = readablePreferences(
        R"({"theme":"dark","schemaVersion":3,"yourName":"  Ann Lee\n","defaultNoteTemplateID":"not an id",)"
        R"("includeMeetingMaterialsInAI":true})");
    // The name is trimmed on reading, and a malformed identifier becomes no identifier while the
    // rest still loads.
    EXPECT_EQ(preferences.yourName, "Ann Lee");
    EXPECT_FALSE(preferences.defaultNoteTemplateID);
    EXPECT_TRUE(preferences.includeMeetingMaterialsInAI);
    const std::string text = encoded(preferences);
    // Searching backwards from position 0 makes this a prefix test. The unknown key keeps its
    // place at the front, and the stored version 3 is written as 2.
    EXPECT_EQ(text.rfind(R"({"theme":"dark","schemaVersion":2,)", 0), 0u) << text;
    EXPECT_FALSE(readablePreferences(R"({"yourName":"   "})").yourName);

    SyncedPreferences named;
    // Trimming belongs to reading: a name assigned in code is written with its spaces.
    named.yourName = " Ann ";
    EXPECT_NE(encoded(named).find(R"("yourName":" Ann ")"), std::string::npos);
}

}  // namespace
}  // namespace nolt
