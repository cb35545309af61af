/*
 * Checks the stored names, displayed names and abilities of AI providers, the pairing of a
 * provider with a model, and the cost formulas. A provider's stored text identifies it and is
 * written back unchanged, while the displayed name may differ and serves only for showing. A model
 * choice adds tolerance on top: it keeps a provider text it does not know and behaves as the
 * on-device provider until another one is set. Prices are read strictly, and costs follow from
 * them by plain multiplication.
 */
#include "core/model/AIProvider.h"
#include "core/model/ModelChoice.h"
#include "core/model/PriceProfile.h"
#include "core/model/ShownProvider.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

using namespace test;

TEST(AIProviderTest, EachStoredTextLooksUpItsOwnProviderExactly) {
    // These texts are what stored data contains, in the order of AIProvider::all(). Changing one
    // would make data already written with it unreadable as that provider.
    const std::vector<std::string> texts = {
        "On-device (Apple Speech)",
        "On-device (Apple SpeechAnalyzer)",
        "On-device (Parakeet)",
        "Ollama (local)",
        "On-device writing (built in)",
        "On-device writing (Apple Intelligence)",
        "OpenAI",
        "Anthropic",
        "Gemini",
        "Groq",
        "Claude subscription",
        "Codex (ChatGPT sign-in)",
    };
    ASSERT_EQ(AIProvider::all().size(), texts.size());
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const AIProvider provider = AIProvider::all()[index];
        EXPECT_EQ(provider.id(), texts[index]);
        EXPECT_EQ(AIProvider::fromText(texts[index]), provider);
        // The lookup neither trims nor ignores case, so a near match counts as unknown instead of
        // being taken for a provider.
        EXPECT_FALSE(AIProvider::fromText(" " + texts[index])) << texts[index];
        EXPECT_FALSE(AIProvider::fromText(texts[index] + " ")) << texts[index];
    }
    EXPECT_FALSE(AIProvider::fromText("openai"));
    EXPECT_FALSE(decoded<AIProvider>(R"("openai")"));
    EXPECT_EQ(decoded<AIProvider>(R"("Groq")"), AIProvider(AIProvider::groq));
}

TEST(AIProviderTest, ShowsTheEngineThatRunsHereWhileKeepingTheStoredText) {
    // The first two providers share one displayed name, so that name cannot identify a provider;
    // id() has to be used for storing and looking up.
    const std::vector<std::pair<AIProvider, std::string_view>> shown = {
        {AIProvider::onDevice, "On-device (PocketSphinx)"},
        {AIProvider::systemSpeechAnalyzer, "On-device (PocketSphinx)"},
        {AIProvider::whisper, "On-device (whisper.cpp)"},
        {AIProvider::systemLanguageModel, "On-device writing (system model)"},
        {AIProvider::embeddedLlama, "On-device writing (built in)"},
        {AIProvider::openAI, "OpenAI"},
    };
    for (const auto& [provider, name] : shown) EXPECT_EQ(provider.displayName(), name) << provider.id();

    // The raw string needs the js delimiter because the provider text ends in a parenthesis
    // followed by a quote, which would close a plain raw string early.
    std::expected<ModelChoice, JSONError> whisper =
        decoded<ModelChoice>(R"js({"provider":"On-device (Parakeet)","model":"v3"})js");
    ASSERT_TRUE(whisper);
    EXPECT_EQ(shownProviderName(*whisper), "On-device (whisper.cpp)");
    EXPECT_EQ(encoded(*whisper), R"js({"provider":"On-device (Parakeet)","model":"v3"})js");
    // For an unknown provider the stored text itself is shown, not the name of the on-device
    // provider it falls back to.
    std::expected<ModelChoice, JSONError> newer = decoded<ModelChoice>(R"({"provider":"Future engine","model":"x"})");
    ASSERT_TRUE(newer);
    EXPECT_EQ(shownProviderName(*newer), "Future engine");
}

TEST(AIProviderTest, FactsFollowWhereEachProviderRuns) {
    for (AIProvider provider : AIProvider::all()) {
        // Cloud and subscription providers both send data off the device, but only the cloud ones
        // need an API key. A new provider must be placed in one of these groups, or it is expected
        // to run locally.
        const bool cloud = provider == AIProvider::openAI || provider == AIProvider::anthropic ||
                           provider == AIProvider::gemini || provider == AIProvider::groq;
        const bool subscription =
            provider == AIProvider::claudeSubscription || provider == AIProvider::codexSubscription;
        EXPECT_EQ(provider.sendsDataOffDevice(), cloud || subscription) << provider.id();
        EXPECT_EQ(provider.requiresAPIKey(), cloud) << provider.id();
        EXPECT_EQ(provider.supportsWriting(), !provider.isLocalSpeech()) << provider.id();
    }
    // Collected in the order of AIProvider::all(), so the expected list fixes both the members and
    // their order.
    std::vector<std::string_view> transcribers;
    for (AIProvider provider : AIProvider::all()) {
        if (provider.supportsTranscription()) {
            transcribers.push_back(provider.id());
        }
    }
    EXPECT_EQ(transcribers,
              (std::vector<std::string_view>{"On-device (Apple Speech)", "On-device (Apple SpeechAnalyzer)",
                                             "On-device (Parakeet)", "Ollama (local)", "OpenAI", "Groq"}));
    // The Ollama name has a colon where the built-in one has a hyphen. They are separate
    // identifiers and must not be merged.
    EXPECT_EQ(AIProvider(AIProvider::ollama).defaultWritingModel(), "gemma4:e2b-it-qat");
    EXPECT_EQ(AIProvider(AIProvider::embeddedLlama).defaultWritingModel(), "gemma4-e2b-it-qat");
    EXPECT_EQ(AIProvider(AIProvider::codexSubscription).defaultWritingModel(), "gpt-6-sol");
}

TEST(ModelChoiceTest, KnownProviderRoundTripsIdentically) {
    const std::string stored = R"({"provider":"OpenAI","model":"gpt-4.1-mini"})";
    std::expected<ModelChoice, JSONError> choice = decoded<ModelChoice>(stored);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->provider(), AIProvider::openAI);
    EXPECT_FALSE(choice->unknownProvider());
    EXPECT_EQ(encoded(*choice), stored);
}

TEST(ModelChoiceTest, UnknownProviderTextIsKeptUntilAProviderIsAssigned) {
    std::expected<ModelChoice, JSONError> choice =
        decoded<ModelChoice>(R"({"provider":"Mistral","model":"large","extra":1})");
    ASSERT_TRUE(choice);
    // The fallback makes the choice usable, while the name and the written text still say
    // "Mistral". The key "extra" is dropped, unlike the unknown keys of a note template.
    EXPECT_EQ(choice->provider(), AIProvider::onDevice);
    EXPECT_EQ(choice->providerName(), "Mistral");
    EXPECT_EQ(encoded(*choice), R"({"provider":"Mistral","model":"large"})");
    // Both choices fall back to the same provider and have the same model, so equality has to
    // compare the kept text as well.
    EXPECT_NE(*choice, *decoded<ModelChoice>(R"({"provider":"Cohere","model":"large"})"));

    // Assigning a provider clears the kept text; otherwise "Mistral" would go on being written.
    choice->setProvider(AIProvider::groq);
    EXPECT_FALSE(choice->unknownProvider());
    EXPECT_EQ(encoded(*choice), R"({"provider":"Groq","model":"large"})");
}

TEST(ModelChoiceTest, UnreadableChoices) {
    // The cases are a missing model, a provider that is a number, one that is null, and an array
    // in place of the object. Unknown text is tolerated, but a provider that is not text fails the
    // read.
    for (std::string_view stored : {R"({"provider":"OpenAI"})", R"({"provider":5,"model":"m"})",
                                    R"({"provider":null,"model":"m"})", R"(["OpenAI","m"])"}) {
        EXPECT_FALSE(decoded<ModelChoice>(stored)) << stored;
    }
}

TEST(PriceProfileTest, CostFormulas) {
    const PriceProfile writing{.inputPerMillion = 2, .outputPerMillion = 8};
    // One million input tokens at 2 plus half a million output tokens at 8 per million give 2 + 4
    // = 6.
    EXPECT_DOUBLE_EQ(writing.writingCost(1'000'000, 500'000), 6);
    const PriceProfile all{.inputPerMillion = 1, .outputPerMillion = 10, .transcriptionPerMinute = 0.006};
    // 4,000,000 characters are 1,000,000 tokens and cost 1; ten minutes at 0.006 add 0.06. The
    // remaining 0.008 equals 800 output tokens at 10 per million.
    EXPECT_DOUBLE_EQ(all.estimatedCost(4'000'000, 10), 1.068);
    // Characters become tokens by an exact quotient: 10 characters are 2.5 tokens.
    EXPECT_DOUBLE_EQ(PriceProfile{.inputPerMillion = 1'000'000}.estimatedCost(10, 0), 2.5);
    // A default profile has prices of zero, so an unpriced model costs nothing whatever the usage.
    EXPECT_EQ(PriceProfile().writingCost(123, 456), 0);
    EXPECT_EQ(PriceProfile().estimatedCost(123, 4.5), 0);
    // Negative counts are not clamped to zero: minus one million tokens at 2 per million give -2.
    EXPECT_LT(writing.writingCost(-1'000'000, 0), 0);
}

TEST(PriceProfileTest, AllThreePricesAreRequired) {
    const std::string stored = R"({"inputPerMillion":2.5,"outputPerMillion":10,"transcriptionPerMinute":0.006})";
    EXPECT_EQ(encoded(*decoded<PriceProfile>(stored)), stored);
    // A missing price or one given as text fails the read instead of counting as zero, which would
    // make a model look free.
    EXPECT_FALSE(decoded<PriceProfile>(R"({"inputPerMillion":2.5,"outputPerMillion":10})"));
    EXPECT_FALSE(decoded<PriceProfile>(R"({"inputPerMillion":"2","outputPerMillion":1,"transcriptionPerMinute":0})"));
}

}  // namespace
}  // namespace nolt
