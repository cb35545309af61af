/*
 * Pins down how a question string becomes an AskQuery: its trimmed text, the topic left once
 * question words are dropped, its intent, and the coverage that compares stemmed topic terms with
 * a candidate text. The tests run over tables of inputs, so a new rule usually needs just a new
 * row. Most assertions print the input that failed.
 */
#include "core/ask/AskQuery.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

TEST(AskQueryTest, ParsesTextTopicAndIntent) {
    struct Case {
        std::string_view question;
        std::string_view text;
        std::string_view topic;
        AskQuery::Intent intent;
    };
    // A question that names both decisions and action items gets intent any, not the first one
    // found. Topic words are lower-cased, and repeats collapse, so three spellings of pricing
    // leave one. Apostrophes and hyphens split words, while non-ASCII letters stay part of them.
    const Case cases[] = {
        {"", "", "", AskQuery::Intent::any},
        {" \n\t ", "", "", AskQuery::Intent::any},
        {"What did we decide about the launch?", "What did we decide about the launch?", "launch",
         AskQuery::Intent::decisions},
        {"Who owns the launch tasks?", "Who owns the launch tasks?", "launch", AskQuery::Intent::actions},
        {"Decisions and action items on pricing", "Decisions and action items on pricing", "pricing",
         AskQuery::Intent::any},
        {"Pricing, pricing, PRICING", "Pricing, pricing, PRICING", "pricing", AskQuery::Intent::any},
        {"  \nfirst line\nsecond\r\n ", "first line\nsecond", "first line second", AskQuery::Intent::any},
        {"don't co-founder's", "don't co-founder's", "don t co founder s", AskQuery::Intent::any},
        {"Preisgestaltung 価格", "Preisgestaltung 価格", "preisgestaltung 価格", AskQuery::Intent::any},
    };
    for (const Case& c : cases) {
        const AskQuery query(c.question);
        EXPECT_EQ(query.text, c.text) << c.question;
        EXPECT_EQ(query.topic, c.topic) << c.question;
        EXPECT_EQ(query.intent, c.intent) << c.question;
    }
}

TEST(AskQueryTest, CoverageComparesStemmedTopicTerms) {
    struct Case {
        std::string_view question;
        std::string_view text;
        double coverage;
    };
    // Coverage is the share of topic terms whose stem occurs in the text: one of two gives 0.5. An
    // empty topic covers any text fully. "notes" misses "note" because its stem is "not".
    const Case cases[] = {
        {"pricing launch", "We launched the new pricing page", 1.0},
        {"notes", "note", 0.0},
        {"pricing launch", "launch", 0.5},
        {"PRICING", "pricing", 1.0},
        {"pricing", "PRICING!", 1.0},
        {"", "anything at all", 1.0},
        {"launch launches", "launch", 1.0},
        {"goes", "goe", 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(AskQuery(c.question).coverage(c.text), c.coverage) << c.question << " / " << c.text;
    }
}

TEST(AskQueryTest, StemsWithTheFirstFittingRule) {
    struct Case {
        std::string_view word;
        std::string_view stem;
    };
    // A suffix goes only if at least three characters remain: "goes" would leave "go" without
    // "es", so it loses just the "s". Characters count, not bytes: "ée" takes three bytes in UTF-8
    // but is two characters, so "ées" stays whole.
    const Case cases[] = {
        {"pricing", "pric"}, {"sing", "sing"},  {"timing", "tim"}, {"launched", "launch"}, {"used", "used"},
        {"notes", "not"},    {"goes", "goe"},   {"bus", "bus"},    {"cats", "cat"},        {"is", "is"},
        {"naïves", "naïv"},  {"cafés", "café"}, {"ées", "ées"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AskQuery::stemmed(std::string(c.word)), c.stem) << c.word;
    }
}

TEST(AskQueryTest, WordLists) {
    // The sizes catch a word lost or added by accident; a deliberate change to a list must update
    // its number here.
    EXPECT_EQ(AskQuery::decisionWords().size(), 18u);
    EXPECT_EQ(AskQuery::actionWords().size(), 15u);
    EXPECT_EQ(AskQuery::questionWords().size(), 68u);
}

}  // namespace
}  // namespace nolt
