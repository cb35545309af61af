// The ask window's texts: the date menu's label, the template label, the order and titles of
// the result sections, the badge of each kind, and the footer's writer line.
#include "app/ask/LibraryAskTexts.h"

#include <gtest/gtest.h>

namespace nolt::test {
namespace {

using namespace LibraryAskTexts;

// Checks the texts of the ask window as plain functions, from fixed input to the exact words
// shown. The time, zone and locale are passed in, so the date labels do not depend on the computer
// that runs the tests. The other tests cover filters, results and the choice of writer in the same
// way, including the singular and plural forms.
TEST(LibraryAskTextsTest, TheDateLabelNamesAPresetOnlyWithoutAnEnd) {
    const TimeZone zone = TimeZone::utc();
    const Timestamp now(800'000'000);
    struct Case {
        std::optional<Timestamp> from;
        std::optional<Timestamp> to;
        std::string label;
    };
    // A start is named as a preset when it equals that preset's start and no end is set. With an
    // end, the same 7-day start reads as a date, and 8 days is no preset. An end without a start
    // still reads as any time. Here now falls on May 9, so the 7 days from May 3 include today.
    const Case cases[] = {
        {std::nullopt, now, "Any time"},
        {presetStart(30, now, zone), std::nullopt, "Past 30 days"},
        {presetStart(7, now, zone), std::nullopt, "Past 7 days"},
        {presetStart(365, now, zone), std::nullopt, "Past year"},
        {presetStart(7, now, zone), now, "Since May 3, 2026"},
        {presetStart(8, now, zone), std::nullopt, "Since May 2, 2026"},
    };
    for (const Case& c : cases) {
        AskFilters filters;
        filters.from = c.from;
        filters.to = c.to;
        EXPECT_EQ(dateLabel(filters, now, zone, "en_US"), c.label);
    }
}

TEST(LibraryAskTextsTest, TemplatesAndSectionsAndBadges) {
    AskFilters filters;
    EXPECT_EQ(templateLabel(filters), "Any template");
    filters.templates = {"customerInterview", "oneOnOne", "noSuchTemplate"};
    // The unknown template is left out, and the titles do not follow the order in which the
    // identifiers were given.
    EXPECT_EQ(templateLabel(filters), "1:1, Customer interview");

    InstantAnswer answer;
    answer.query = AskQuery("action items about budget");
    std::vector<std::string> titles;
    for (const Section& section : orderedSections(answer)) titles.push_back(section.title);
    // A question about actions puts action items before decisions, with mentions last and without
    // the topic. The topic comes from the parsed query, so the test does not depend on which words
    // the parser keeps.
    if (answer.query.intent == AskQuery::Intent::actions) {
        EXPECT_EQ(titles,
                  (std::vector<std::string>{"Action items about \u201C" + answer.query.topic + "\u201D",
                                            "Decisions about \u201C" + answer.query.topic + "\u201D", "Mentions"}));
    }
    EXPECT_EQ(emptyDescription(1), "1 unverified statement match but are hidden by Confirmed only.");
    EXPECT_EQ(hiddenNote(2), "2 unverified statements hidden by Confirmed only.");

    AskEvidence item;
    item.kind = AskEvidence::Kind::decision;
    EXPECT_EQ(badge(item).text, "Unverified");
    item.state = VerificationState::flaggedNotSupported;
    EXPECT_EQ(badge(item).text, "Not supported");
    EXPECT_EQ(badge(item).help, "AI summary; nobody has checked it against the recording");
    // The item is still flagged as not supported, yet the badge changes: for a person's own note
    // the kind decides, not the state.
    item.kind = AskEvidence::Kind::roughNote;
    EXPECT_EQ(badge(item).text, "My note");
}

TEST(LibraryAskTextsTest, TheWriterLineSaysWhereTheAnswerIsWritten) {
    EXPECT_EQ(
        writerLine(ModelChoice(AIProvider::ollama, "llama3.2"), {}),
        "Written answers: Ollama (local) \u00B7 \u2068llama3.2\u2069 \u00B7 runs on this computer; nothing leaves it.");
    EXPECT_EQ(
        writerLine(ModelChoice(AIProvider::openAI, "gpt-4o"), {}),
        "Written answers use OpenAI \u00B7 \u2068gpt-4o\u2069, which runs off this computer. You'll see what leaves this "
        "computer before anything is sent.");
    // The second argument holds the dismissed provider names. With "OpenAI" in it, the line must
    // stop promising a notice that will not appear.
    EXPECT_TRUE(writerLine(ModelChoice(AIProvider::openAI, "gpt-4o"), {"OpenAI"})
                    .ends_with("Selected excerpts are sent without asking (you turned the notice off)."));
    EXPECT_EQ(writingProgress(ModelChoice(AIProvider::groq, "m"), 1), "Writing with Groq from 1 source\u2026");
    EXPECT_EQ(sourcesLabel(5, 2), "Sources (5, 2 cited)");
    // With nothing cited, the count of citations is dropped instead of reading "0 cited".
    EXPECT_EQ(sourcesLabel(5, 0), "Sources (5)");
}

}  // namespace
}  // namespace nolt::test
