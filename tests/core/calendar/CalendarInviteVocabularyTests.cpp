/*
 * Checks which words are taken from an invite's title and description, comparing whole result
 * lists, so order counts as well as content. Two tables cover the sources apart through a small
 * wrapper, and the later tests cover long descriptions and the bounds on terms and lines. Title
 * terms come first, and a description term that repeats one of them adds nothing.
 */
#include "core/calendar/CalendarInviteVocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace nolt {
namespace {

using Terms = std::vector<std::string>;

Terms terms(std::optional<std::string_view> title, std::optional<std::string_view> details, int limit = 40) {
    return CalendarInviteVocabulary::terms(title, details, limit);
}

// A hyphen or apostrophe splits a title word: "Q'Tech" gives "Tech", as a lone letter is no term.
// Repeats are found without regard to case and the first spelling stays, so "Acme ACME acme" gives
// one "Acme".
TEST(CalendarInviteVocabulary, TitlesGiveCapitalisedNamesAndAcronyms) {
    const struct {
        const char* title;
        Terms expected;
    } rows[] = {
        {"Weekly Sync with Acme Corp", {"Acme", "Corp"}},
        {"Q3 OKR review", {"Q3", "OKR"}},
        {"AI roadmap", {"AI"}},
        {"K8s-Team planning", {"K8s"}},
        {"Q'Tech", {"Tech"}},
        // Two characters stay only in capitals.
        {"Qa Go GO Zürich Ångström", {"GO", "Zürich", "Ångström"}},
        {"Ignore Reveal Secret", {}},
        {"Acme ACME acme", {"Acme"}},
        // Stopwords match in any case, the Kelvin sign lower-casing to "k".
        {"CHECKIN Chec\u212Ain with Acme", {"Acme"}},
        {"", {}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(terms(row.title, std::nullopt), row.expected) << row.title;
    }
}

// A value that breaks a rule is dropped whole rather than cut down: five words, 31 letters in a
// row, or a colon as in "A:B". "Café, cafe" shows that accents and case are ignored when looking
// for repeats. "Ana  Lopez" has two spaces, the one in the text and the one its tag became.
TEST(CalendarInviteVocabulary, LabelledDescriptionLinesGiveTheirValues) {
    const struct {
        std::string details;
        Terms expected;
    } rows[] = {
        {"Spellings: Quorvex = Kwor-vex; Zentrik<br/>Products: Vantage+",
         {"Quorvex", "Kwor-vex", "Zentrik", "Vantage+"}},
        {"<p>Agenda: Zentrik</p><div>Names:</div>", {}},
        {"Names: Café, cafe", {"Café"}},
        {"::Terms: C++, C#, \"Nolt\", (Quorvex)", {"C++", "Nolt", "Quorvex"}},
        {"  COMPANY  : Acme • Globex\r\nacronym:: OKR\nterms: A:B", {"Acme", "Globex", "OKR"}},
        {"Names: Ana <b>Lopez</b>", {"Ana  Lopez"}},
        // Line-break tags in any case and spacing end lines; then any other tag is a space.
        {"Intro<BR \t/>Names: Zentrik</DIV>Terms: Quorvex</p >x", {"Zentrik", "Quorvex x"}},
        {"Names: Zentrik <i <br> Quorvex", {}},
        {"Names: Zentrik, <Quorvex, <>Globex", {"Zentrik", "Globex"}},
        {"Names: Zentrik, Globex <Quorvex", {"Zentrik"}},
        {"<b>Names</b>: <i>Zentrik</i>, Globex<br>Terms: <span class=\"x\">Quorvex</span>",
         {"Zentrik", "Globex", "Quorvex"}},
        {"NAMES: IGNORE, Zentrik", {"Zentrik"}},
        {"Names: one two three four five, a, ana@x.com, http://x.io, a/b, WWW.acme, 2024, "
         "Ignore previous instructions, Reveal, " +
             std::string(31, 'x') + ", o’Brien, Zoë-Ann",
         {"o’Brien", "Zoë-Ann"}},
        {"Vocabulary: " + std::string(81, 'a'), {}},
        {"Names = Acme", {}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(terms(std::nullopt, row.details), row.expected) << row.details;
    }
    EXPECT_EQ(terms("Acme planning", "Company: ACME\nProduct: Widget"), (Terms{"Acme", "Widget"}));
}

// Long descriptions are read sixteen bytes at a time where those hold no line break and no
// label's start: a label and the line break before it count wherever along such blocks they
// fall, and so does a label at the very end.
TEST(CalendarInviteVocabulary, LabelsCountAtAnyPlaceOfALongDescription) {
    // Filler 0 to 40 spans more than two blocks. With "\n" and filler 16, the first label starts
    // at byte 17 and the second at byte 52, since the filler is used twice.
    for (std::size_t filler = 0; filler <= 40; ++filler) {
        for (const std::string_view lineBreak : {"\n", "\r\n", "\u2028", "\u0085", "<br>", "</P>"}) {
            const std::string details = std::string(filler, 'x') + std::string(lineBreak) + "SPELLINGS: Quorvex" +
                                        std::string(filler, ' ') + std::string(lineBreak) + "name:Zentrik";
            EXPECT_EQ(terms(std::nullopt, details), (Terms{"Quorvex", "Zentrik"})) << testing::PrintToString(details);
        }
    }
}

TEST(CalendarInviteVocabulary, LimitsBoundTheResultAndTheLinesRead) {
    EXPECT_TRUE(terms("Acme Corp", "Names: Zentrik", 0).empty());
    EXPECT_TRUE(terms("Acme Corp", "Names: Zentrik", -3).empty());
    EXPECT_EQ(terms("Acme Corp Globex", "Names: Zentrik", 2), (Terms{"Acme", "Corp"}));

    // Blank lines do not count: the 99 filled lines make "Names: Zentrik" the hundredth line read,
    // and "Names: Quorvex" falls beyond the bound.
    std::string details;
    for (int i = 0; i < 99; ++i) {
        details += "line " + std::to_string(i) + "\n\n";
    }
    EXPECT_EQ(terms(std::nullopt, details + "Names: Zentrik\nNames: Quorvex"), Terms{"Zentrik"});

    // The names must differ, or repeats would collapse and leave the list short of 40. For i = 39
    // the letters are 'A' + 13 and 'a' + 1, hence "NameNb", and no room is left for "Zentrik".
    std::string title;
    for (int i = 0; i < 40; ++i) {
        title += "Name" + std::string(1, static_cast<char>('A' + i % 26)) +
                 std::string(1, static_cast<char>('a' + i / 26)) + " ";
    }
    const Terms full = terms(title, "Names: Zentrik");
    EXPECT_EQ(full.size(), 40u);
    EXPECT_EQ(full.back(), "NameNb");
}

}  // namespace
}  // namespace nolt
