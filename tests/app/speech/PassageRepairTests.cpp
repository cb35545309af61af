// The rules of the passage repair sheet, and the transcription defaults it picks engines from.
#include <gtest/gtest.h>

#include <limits>

#include "app/speech/PassageRepair.h"
#include "app/speech/TranscriptionDefaults.h"

namespace nolt::test {
namespace {

// Only kCurrentEngine returns the meeting's own choice; the other two replace it, so the cloud
// choice passed in must not show in their results. The last argument decides which system engine
// kBuiltIn stands for: onDevice when false, systemSpeechAnalyzer when true.
TEST(PassageRepair, ChoosesTheRetrysEngine) {
    const ModelChoice cloud(AIProvider::openAI, "whisper-1");
    EXPECT_EQ(PassageRepair::choice(PassageRepair::kCurrentEngine, cloud, false), cloud);
    EXPECT_EQ(PassageRepair::choice(PassageRepair::kBuiltIn, cloud, false), ModelChoice(AIProvider::onDevice, "auto"));
    EXPECT_EQ(PassageRepair::choice(PassageRepair::kBuiltIn, cloud, true),
              ModelChoice(AIProvider::systemSpeechAnalyzer, "auto"));
    EXPECT_EQ(PassageRepair::choice(PassageRepair::kWhisper, cloud, false), ModelChoice(AIProvider::whisper, "v3"));
    EXPECT_EQ(PassageRepair::offDeviceNotice(cloud),
              "Retrying with OpenAI sends this selected audio clip to that provider.");
    // An engine on the device gives an empty optional, not an empty sentence, so a caller can test
    // for the notice's presence.
    EXPECT_FALSE(PassageRepair::offDeviceNotice(ModelChoice(AIProvider::onDevice, "auto")));
}

// The pairs are an empty range, a negative start, a reversed range, a NaN start and an endless
// one. NaN compares false with every number, so a check such as end <= start would let it through
// by itself.
TEST(PassageRepair, RefusesRangesThatAreNoStretchOfAudio) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [start, end] :
         std::vector<std::pair<double, double>>{{3, 3}, {-1, 2}, {5, 4}, {nan, 2}, {1, INFINITY}}) {
        EXPECT_EQ(PassageRepair::rangeError(start, end), "Choose a valid range in seconds from this recording.");
    }
    // Zero is a valid start, and half a second is long enough.
    EXPECT_FALSE(PassageRepair::rangeError(0, 0.5));
}

// The first two texts decide the label. When they are equal the engine's name is stored as it is;
// when they differ it becomes "manual after" that engine. With no earlier text and no engine, the
// label is plain "manual".
TEST(PassageRepair, StoresTheEngineOfACorrection) {
    EXPECT_EQ(PassageRepair::revisionEngine("ship Friday", "ship Friday", "On-device (PocketSphinx)"),
              "On-device (PocketSphinx)");
    EXPECT_EQ(PassageRepair::revisionEngine("ship on Friday", "ship Friday", "OpenAI"), "manual after OpenAI");
    EXPECT_EQ(PassageRepair::revisionEngine("ship on Friday", "", ""), "manual");
}

// The flag swaps the system engine and does not add one: the analyzer comes first and the list
// still has five entries, as it does without it.
TEST(TranscriptionDefaults, OffersOneSystemSpeechEngine) {
    const std::vector<AIProvider> linux = TranscriptionDefaults::transcriptionProviders(false);
    const std::vector<AIProvider> expected = {AIProvider::onDevice, AIProvider::whisper, AIProvider::ollama,
                                              AIProvider::openAI, AIProvider::groq};
    EXPECT_EQ(linux, expected);
    const std::vector<AIProvider> withAnalyzer = TranscriptionDefaults::transcriptionProviders(true);
    EXPECT_EQ(withAnalyzer.front(), AIProvider::systemSpeechAnalyzer);
    EXPECT_EQ(withAnalyzer.size(), 5u);
    EXPECT_EQ(TranscriptionDefaults::builtIn(), ModelChoice(AIProvider::systemSpeechAnalyzer, "auto"));
    EXPECT_EQ(TranscriptionDefaults::whisper(), ModelChoice(AIProvider::whisper, "v3"));
}

// An arrived speech model replaces the system's speech engine, keeping its language, and nothing
// that the person chose beyond it.
TEST(TranscriptionDefaults, AnArrivedSpeechModelReplacesOnlyTheSystemSpeechEngine) {
    // One arrival: the choice before it, the version that arrived, and the choice and language
    // expected afterwards.
    struct Case {
        ModelChoice chosen;
        std::string version;
        ModelChoice after;
        std::string language;
    };
    // In the first two cases the old choice's model string holds the language, so "en-US" moves
    // into the language setting and the version "v2" takes its place as the model. In the third, a
    // chosen Whisper v2 stays although v3 arrived.
    const std::vector<Case> cases = {
        {ModelChoice(AIProvider::onDevice, "auto"), "v3", ModelChoice(AIProvider::whisper, "v3"), "auto"},
        {ModelChoice(AIProvider::systemSpeechAnalyzer, "en-US"), "v2", ModelChoice(AIProvider::whisper, "v2"), "en-US"},
        {ModelChoice(AIProvider::whisper, "v2"), "v3", ModelChoice(AIProvider::whisper, "v2"), "de"},
        {ModelChoice(AIProvider::openAI, "gpt-4o-mini-transcribe"), "v3",
         ModelChoice(AIProvider::openAI, "gpt-4o-mini-transcribe"), "de"},
    };
    for (const Case& each : cases) {
        DevicePreferences device;
        device.transcription = each.chosen;
        // No case has "de" as its model, so the result shows whether the language was taken from
        // the old choice or left as stored.
        device.storedLanguage = TranscriptionLanguage::code("de");
        const DevicePreferences after = TranscriptionDefaults::afterSpeechModelArrived(device, each.version);
        EXPECT_EQ(after.transcription, each.after) << each.chosen.model;
        EXPECT_EQ(after.effectiveLanguage().storageValue(), each.language) << each.chosen.model;
    }
}

}  // namespace
}  // namespace nolt::test
