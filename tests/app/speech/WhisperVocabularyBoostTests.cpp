#include <gtest/gtest.h>

#include "app/speech/WhisperVocabularyBoost.h"

namespace nolt {
namespace {

namespace Boost = WhisperVocabularyBoost;

std::vector<BoostedWord> spoken(const std::vector<std::pair<std::string, float>>& words) {
    std::vector<BoostedWord> result;
    double at = 0;
    for (const auto& [text, confidence] : words) {
        result.push_back(BoostedWord{text, at, at + 0.5, confidence});
        at += 0.5;
    }
    return result;
}

TEST(WhisperVocabularyBoost, CleansTheVocabulary) {
    EXPECT_EQ(Boost::terms({"  Acme  ", "acme", "ab", "12345", "Zoë", "me@example.com", "https://acme.example"}, 100),
              (std::vector<std::string>{"Acme", "Zoë"}));
    EXPECT_EQ(Boost::terms({"alpha", "bravo", "charlie", "delta"}, 2), (std::vector<std::string>{"alpha", "bravo"}));
    EXPECT_TRUE(Boost::terms({}, 100).empty());
}

TEST(WhisperVocabularyBoost, BuildsWordsFromTokens) {
    const std::vector<BoostedToken> tokens{{"\u2581Ac", 0.0, 0.2, 0.8f}, {"me", 0.2, 0.4, 0.6f},
                                           {"\u2581is", 0.5, 0.6, 0.95f}, {"<blank>", 0.6, 0.7, 0.1f},
                                           {" here.", 0.7, 1.0, 0.9f},   {"\u2581,", 1.0, 1.1, 0.2f}};
    EXPECT_EQ(Boost::words(tokens), (std::vector<BoostedWord>{{"Acme", 0.0, 0.4, 0.6f},
                                                              {"is", 0.5, 0.6, 0.95f},
                                                              {"here.", 0.7, 1.0, 0.9f},
                                                              {",", 1.0, 1.1, 1.0f}}));
}

TEST(WhisperVocabularyBoost, FindsTheChangesBetweenTwoReadings) {
    struct Case {
        std::vector<std::string> recognised;
        std::vector<std::string> rescored;
        std::vector<Boost::Change> changes;
    };
    const Case cases[] = {
        {{"we", "met", "with", "acne", "corp", "today"},
         {"we", "met", "with", "Acme", "Corp", "today"},
         {{3, 5, {"Acme", "Corp"}}}},
        {{"a", "b"}, {"a", "b"}, {}},
        {{"a", "b", "c"}, {"a", "c"}, {{1, 2, {}}}},
        {{"a", "c"}, {"a", "b", "c"}, {{1, 1, {"b"}}}},
        {{"a", "b"}, {"c", "d"}, {{0, 2, {"c", "d"}}}},
        {{"a", "x"}, {"a"}, {{1, 2, {}}}},
        {{}, {"a"}, {{0, 0, {"a"}}}},
    };
    for (const Case& item : cases) EXPECT_EQ(Boost::changes(item.recognised, item.rescored), item.changes);
}

TEST(WhisperVocabularyBoost, WritesInAnUncertainMisheardTermInTheVocabularysSpelling) {
    const std::vector<std::pair<float, bool>> confidences{{0.5f, true}, {0.9f, true}, {0.95f, false}};
    for (auto [confidence, applied] : confidences) {
        SCOPED_TRACE(confidence);
        const auto words = spoken({{"we", 0.99f}, {"met", 0.99f}, {"with", 0.99f}, {"acne", confidence},
                                   {"corp", 0.95f}, {"today", 0.99f}});
        auto outcome = Boost::apply("we met with Acme Corp today", words, {"Acme Corp"}, 0.9f);
        ASSERT_EQ(outcome.has_value(), applied);
        if (!applied) continue;
        EXPECT_EQ(outcome->text, "we met with Acme Corp today");
        EXPECT_EQ(outcome->boostedTerms, (std::vector<std::string>{"Acme Corp"}));
        ASSERT_EQ(outcome->applied.size(), 1u);
        EXPECT_EQ(outcome->applied[0].replacement, (std::vector<std::string>{"Acme", "Corp"}));
        EXPECT_EQ(outcome->applied[0].original.size(), 2u);
    }
}

TEST(WhisperVocabularyBoost, RefusesChangesThatAreTooLargeOrMeaningless) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, float>> words;
        std::string rescored;
    };
    const Case cases[] = {
        {"only common words", {{"the", 0.1f}, {"plan", 0.99f}}, "The plan"},
        {"four words replaced", {{"aa", 0.1f}, {"bb", 0.1f}, {"cc", 0.1f}, {"dd", 0.1f}, {"end", 0.99f}}, "Acme end"},
        {"one word by five", {{"acne", 0.1f}, {"end", 0.99f}}, "a b c d e end"},
        {"a deletion", {{"acne", 0.1f}, {"end", 0.99f}}, "end"},
        {"an insertion", {{"acne", 0.99f}, {"end", 0.99f}}, "acne Acme end"},
        {"punctuation only", {{"acne", 0.1f}, {"end", 0.99f}}, "\u2014 end"},
    };
    for (const Case& item : cases) {
        EXPECT_FALSE(Boost::apply(item.rescored, spoken(item.words), {"Acme"}, 0.9f).has_value()) << item.name;
    }
}

TEST(WhisperVocabularyBoost, CarriesTheTrailingMarkAndSpreadsTheTime) {
    std::vector<BoostedWord> words{{"acne.", 10.0, 11.0, 0.5f}};
    auto outcome = Boost::apply("Acme Corp", words, {}, 0.9f);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->words, (std::vector<BoostedWord>{{"Acme", 10.0, 10.5, 1.0f}, {"Corp.", 10.5, 11.0, 1.0f}}));
    EXPECT_EQ(outcome->applied[0].replacement, (std::vector<std::string>{"Acme", "Corp"}));
    EXPECT_EQ(outcome->boostedTerms, (std::vector<std::string>{"Acme Corp"}));

    // A span whose end lies before its start collapses to its start.
    std::vector<BoostedWord> inverted{{"acne", 5.0, 4.0, 0.5f}};
    outcome = Boost::apply("Acme", inverted, {"Acme"}, 0.9f);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->words, (std::vector<BoostedWord>{{"Acme", 5.0, 5.0, 1.0f}}));
}

TEST(WhisperVocabularyBoost, NamesATermWrittenInTwiceOnce) {
    const auto words = spoken({{"acne", 0.4f}, {"and", 0.99f}, {"akme", 0.4f}});
    auto outcome = Boost::apply("Acme and ACME", words, {}, 0.9f);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->boostedTerms, (std::vector<std::string>{"Acme"}));
    EXPECT_EQ(outcome->applied.size(), 2u);
}

TEST(WhisperVocabularyBoost, KeysIgnoreCaseAndSurroundingPunctuation) {
    EXPECT_EQ(Boost::key("  «Acme»,\t"), "acme");
    EXPECT_EQ(Boost::key("..."), "");
    EXPECT_EQ(Boost::commonWords().size(), 110u);
}

}  // namespace
}  // namespace nolt
