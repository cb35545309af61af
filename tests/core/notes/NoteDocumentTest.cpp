/*
 * Checks how meeting notes are cut into headings, blocks, sentences and keyed statements. The
 * first tests call the heading rules on single lines; the rest parse whole notes, where a heading
 * sets the section, and so the kind, of the statements below it. Tables compare small copies of
 * the blocks, while keys() reduces a document to its statement keys. The closing tests compare
 * different routes to the same statements: other line ends, reading without building blocks, and a
 * stored list of keys.
 */
#include "core/notes/MeetingNoteHeading.h"
#include "core/notes/NoteDocument.h"
#include "core/text/Whitespace.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

using BlockKind = NoteDocument::BlockKind;
using Kind = EvidenceClaim::Kind;

std::vector<std::string> keys(const NoteDocument& document) {
    std::vector<std::string> out;
    for (const EvidenceClaim& claim : document.claims()) {
        out.push_back(claim.key);
    }
    return out;
}

struct HeadingCase {
    std::string line;
    std::optional<std::string> title;  // none: no heading
    int level = 0;
    std::string text;
};

// The rows mark the edges of the rules. A # heading keeps its depth up to 4, so ###### gives 4,
// while bold lines, label lines and accepted bare titles get 2. A label line may hold 60
// characters with its colon: 59 x plus the colon passes, 60 x plus the colon does not. The colon
// of a bold heading has to stand inside the stars, and a line with nothing left once its marks are
// gone is no heading.
TEST(MeetingNoteHeadingTest, RecognisesHeadingLinesAndTheirTitleLevelAndText) {
    const std::vector<HeadingCase> cases = {
        {"Decisions", "decisions", 2, "Decisions"},
        {"next steps:", "next steps", 2, "next steps"},
        {"Notes", std::nullopt},
        {"# Action items", "action items", 1, "Action items"},
        {"#### Details", "details", 4, "Details"},
        {"###### Deep", "deep", 4, "Deep"},
        {"#", std::nullopt},
        {"## **Decisions:**", "decisions", 2, "Decisions"},
        {"**Bold statement.**", "bold statement.", 2, "Bold statement."},
        {"**Hi**", "hi", 2, "Hi"},
        {"****", std::nullopt},
        {"1. Follow up with the vendor:", "1. follow up with the vendor", 2, "1. Follow up with the vendor"},
        {"- Decisions:", std::nullopt},
        {"**Decisions**:", std::nullopt},
        {"  WHO ATTENDED  ", "who attended", 2, "WHO ATTENDED"},
        {std::string(59, 'x') + ":", std::string(59, 'x'), 2, std::string(59, 'x')},
        {std::string(60, 'x') + ":", std::nullopt},
        // Sixty characters of which the first is a two-scalar one: counted as one character.
        {"e\u0301" + std::string(58, 'x') + ":", "e\u0301" + std::string(58, 'x'), 2, "e\u0301" + std::string(58, 'x')},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"#  \t  ", std::nullopt},
        {"**:**", std::nullopt},
    };
    for (const HeadingCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(MeetingNoteHeading::title(c.line), c.title);
        if (c.title) {
            const std::string_view trimmed = Whitespace::trimmed(c.line);
            EXPECT_EQ(MeetingNoteHeading::level(trimmed), c.level);
            EXPECT_EQ(MeetingNoteHeading::text(trimmed), c.text);
        }
    }
}

// Decision words win over action words: "decisions and action items" is a decision section. The
// match is narrow as well, since "follow-ups" gives action but "follow up" falls through to note.
TEST(MeetingNoteHeadingTest, SectionKindFollowsTheTitleWords) {
    EXPECT_EQ(MeetingNoteHeading::sectionKind("decisions and action items"), Kind::decision);
    EXPECT_EQ(MeetingNoteHeading::sectionKind("agreements"), Kind::decision);
    EXPECT_EQ(MeetingNoteHeading::sectionKind("owners and next steps"), Kind::action);
    EXPECT_EQ(MeetingNoteHeading::sectionKind("follow-ups"), Kind::action);
    EXPECT_EQ(MeetingNoteHeading::sectionKind("commitments"), Kind::action);
    EXPECT_EQ(MeetingNoteHeading::sectionKind("follow up"), Kind::note);
    EXPECT_EQ(MeetingNoteHeading::sectionKind("summary"), Kind::note);
}

TEST(NoteDocumentTest, EmptyOrBlankNotesHaveNoBlocks) {
    for (const char* text : {"", "   ", "\n\n\t\n", "\r\n"}) {
        const NoteDocument document(text);
        EXPECT_TRUE(document.blocks().empty()) << text;
        EXPECT_TRUE(document.claims().empty()) << text;
    }
}

// A compact picture of one block for table checks.
struct BlockShape {
    BlockKind kind;
    std::string text;
    // Line numbers count from 0 and the end is one past the last line, so a paragraph over the
    // first three lines is 0 to 3.
    std::size_t firstLine;
    std::size_t endLine;
    std::size_t sentences = 0;
    Kind section = Kind::note;
    bool operator==(const BlockShape&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup and prints a block with it when a
// comparison fails, where it would otherwise show raw bytes. It has to stay in the namespace of
// BlockShape for that.
void PrintTo(const BlockShape& s, std::ostream* out) {
    *out << "{" << static_cast<int>(s.kind) << " '" << s.text << "' lines " << s.firstLine << "-" << s.endLine
         << " sentences " << s.sentences << " section " << EvidenceClaim::rawValue(s.section) << "}";
}

std::vector<BlockShape> shapes(const NoteDocument& document) {
    std::vector<BlockShape> out;
    for (const NoteDocument::Block& block : document.blocks()) {
        out.push_back(
            {block.kind, block.text, block.lines.begin, block.lines.end, block.sentences.size(), block.section});
    }
    return out;
}

struct ParseCase {
    std::string name;
    std::string notes;
    std::vector<BlockShape> blocks;
};

TEST(NoteDocumentTest, ParsesLinesIntoBlocks) {
    // The section is fixed when a block ends: "Agreed to ship." stays a note though Decisions
    // follows, and the heading itself already carries the section it opens.
    const std::vector<ParseCase> cases = {
        {"plain lines join into one paragraph",
         "One line\n  two line \nthree.",
         {{BlockKind::paragraph, "One line two line three.", 0, 3, 1}}},
        {"a heading ends the paragraph before the section changes",
         "Agreed to ship.\nDecisions\n- Ship it.",
         {{BlockKind::paragraph, "Agreed to ship.", 0, 1, 1, Kind::note},
          {BlockKind::heading, "Decisions", 1, 2, 0, Kind::decision},
          {BlockKind::listItem, "Ship it.", 2, 3, 1, Kind::decision}}},
        {"rules and their look-alikes",
         "---\n***\n___\n- ---\n- \n****",
         {{BlockKind::rule, "", 0, 1},
          {BlockKind::rule, "", 1, 2},
          {BlockKind::rule, "", 2, 3},
          {BlockKind::aside, "---", 3, 4},
          {BlockKind::paragraph, "- ****", 4, 6, 1}}},
        {"a table: separator rows add nothing but end a paragraph",
         "Before\n| Owner | Task |\n|---|---|\n| Ana | Ship |",
         {{BlockKind::paragraph, "Before", 0, 1, 1},
          {BlockKind::tableRow, "| Owner | Task |", 1, 2, 1},
          {BlockKind::tableRow, "| Ana | Ship |", 3, 4, 1}}},
        {"a closed fence",
         "```swift\nlet a = 1\n\n```\nAfter.",
         {{BlockKind::code, "let a = 1\n", 0, 4}, {BlockKind::paragraph, "After.", 4, 5, 1}}},
        {"a fence directly closed", "```\n```", {{BlockKind::code, "", 0, 2}}},
        {"an unclosed fence runs to the end",
         "Text.\n```\ncode\n  more",
         {{BlockKind::paragraph, "Text.", 0, 1, 1}, {BlockKind::code, "code\n  more", 1, 4}}},
        {"an unclosed fence with nothing after it adds nothing",
         "Text.\n```",
         {{BlockKind::paragraph, "Text.", 0, 1, 1}}},
        {"the condensed-meeting notice is an aside",
         "_Long meeting condensed to fit the model._",
         {{BlockKind::aside, "_Long meeting condensed to fit the model._", 0, 1}}},
        {"a label line that is too long is a paragraph",
         std::string(61, 'a') + ":",
         {{BlockKind::paragraph, std::string(61, 'a') + ":", 0, 1, 1}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shapes(NoteDocument(c.notes)), c.blocks);
    }
}

// Indent is a level, not a count of columns: four spaces give 2, three give 1 by rounding down,
// and a tab gives 1. The prefix keeps the exact white space and marker, so prefix plus text gives
// back the source line, even where a tab follows the marker.
TEST(NoteDocumentTest, ListItemsKeepMarkerIndentAndPrefix) {
    const NoteDocument document("- Plain.\n    * Four spaces.\n\t+ One tab.\n   12) Three spaces.\n-\tTabbed marker.");
    struct Expected {
        std::string marker;
        int indent;
        std::string prefix;
        std::string text;
    };
    const std::vector<Expected> expected = {
        {"-", 0, "- ", "Plain."},          {"*", 2, "    * ", "Four spaces."},
        {"+", 1, "\t+ ", "One tab."},      {"12)", 1, "   12) ", "Three spaces."},
        {"-", 0, "-\t", "Tabbed marker."},
    };
    ASSERT_EQ(document.blocks().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const NoteDocument::Block& block = document.blocks()[i];
        SCOPED_TRACE(block.text);
        EXPECT_EQ(block.kind, BlockKind::listItem);
        EXPECT_EQ(block.marker, expected[i].marker);
        EXPECT_EQ(block.indent, expected[i].indent);
        EXPECT_EQ(block.prefix, expected[i].prefix);
        EXPECT_EQ(block.text, expected[i].text);
        EXPECT_EQ(block.id, i);
    }
}

// What starts a list item: a marker, then white space, whether the white space is plain (read
// directly) or of another kind (read by the regular expression).
TEST(NoteDocumentTest, AListItemNeedsAMarkerAndWhiteSpace) {
    struct Case {
        std::string line;
        std::optional<std::string> prefix;  // none: not a list item
    };
    // White space beyond ASCII counts after the marker, as in the no-break and ideographic space
    // rows, and is kept in the prefix. In "1.5 apples" the digit after the point rules a list out,
    // and "1." fails because nothing follows the marker.
    const std::vector<Case> cases = {
        {"- Plain", "- "},
        {"-  Two spaces", "-  "},
        {"1. Done", "1. "},
        {"007) Padded", "007) "},
        {"-\u00A0No-break space", "-\u00A0"},
        {"- \u3000Ideographic space", "- \u3000"},
        {"-text", std::nullopt},
        {"1.5 apples", std::nullopt},
        {"12 apples", std::nullopt},
        {"12", std::nullopt},
        {"1.", std::nullopt},
        {"-\u00E9t\u00E9", std::nullopt},
        {"\u2022 Bullet", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const NoteDocument document(c.line);
        ASSERT_EQ(document.blocks().size(), 1u);
        const NoteDocument::Block& block = document.blocks().front();
        if (c.prefix) {
            EXPECT_EQ(block.kind, BlockKind::listItem);
            EXPECT_EQ(block.prefix, *c.prefix);
        } else {
            EXPECT_NE(block.kind, BlockKind::listItem);
        }
    }
}

// A key is kind, normalised sentence and occurrence, joined by bars. Normalising lowers the case
// and folds runs of spaces, so "SHIP   on friday." is the second "ship on friday." under Decisions
// and gets 1. Under Summary the kind differs, so the count starts at 0 again. Punctuation stays,
// which makes the version with "!" a statement of its own.
TEST(NoteDocumentTest, KeysFollowSectionSentenceAndOccurrence) {
    const NoteDocument document(
        "## Decisions\n"
        "- Ship on Friday.\n"
        "- SHIP   on friday. Tell Ana.\n"
        "Summary\n"
        "Ship on Friday.\n"
        "\n"
        "Action items\n"
        "- Ship on Friday!\n");
    EXPECT_EQ(keys(document), (std::vector<std::string>{
                                  "decision|ship on friday.|0",
                                  "decision|ship on friday.|1",
                                  "decision|tell ana.|0",
                                  "note|ship on friday.|0",
                                  "action|ship on friday!|0",
                              }));
    EXPECT_EQ(document.claims()[1].text, "SHIP   on friday.");
    EXPECT_EQ(document.claims()[1].kind, Kind::decision);
    EXPECT_EQ(document.claims()[4].kind, Kind::action);
    EXPECT_EQ(keys(NoteDocument(document.source())), keys(document));
}

// A row is one statement even with full stops inside its cells. The row's own bars stay in the key
// next to the separators, hence the doubled bars, so a key can't be taken apart by simply
// splitting at bars.
TEST(NoteDocumentTest, TableRowsAreWholeStatements) {
    const NoteDocument document("Action items\n| Owner | Task. Next. |\n| Ana | Ship |");
    EXPECT_EQ(keys(document),
              (std::vector<std::string>{"action|| owner | task. next. ||0", "action|| ana | ship ||0"}));
}

TEST(NoteDocumentTest, SentencesCarryCharacterOffsetsAndStatementIndexes) {
    // Offsets count user-visible characters of the block text, without the list prefix, and the
    // end is exclusive. "Café déjà vu." has 13 and covers 0 to 13; the space is skipped, and the
    // next sentence runs from 14 over 13 more characters to 27, with the flag counted as one. Byte
    // offsets would be larger.
    const NoteDocument document("- Café déjà vu. Naïve 🇫🇷 plan.\nSecond para.");
    ASSERT_EQ(document.blocks().size(), 2u);
    const auto& sentences = document.blocks()[0].sentences;
    ASSERT_EQ(sentences.size(), 2u);
    EXPECT_EQ(sentences[0].text, "Café déjà vu.");
    EXPECT_EQ(sentences[0].start, 0u);
    EXPECT_EQ(sentences[0].end, 13u);
    EXPECT_EQ(sentences[1].text, "Naïve 🇫🇷 plan.");
    EXPECT_EQ(sentences[1].start, 14u);
    EXPECT_EQ(sentences[1].end, 27u);
    EXPECT_EQ(sentences[1].claimIndex, 1u);
    // claimIndex runs on through the whole document, so the first sentence of the second block is
    // 2. location() turns such an index back into block and sentence positions and gives nothing
    // for 3, one past the last statement.
    EXPECT_EQ(document.blocks()[1].sentences[0].claimIndex, 2u);
    EXPECT_EQ(document.location(1), (NoteDocument::Location{0, 1}));
    EXPECT_EQ(document.location(2), (NoteDocument::Location{1, 0}));
    EXPECT_EQ(document.location(3), std::nullopt);
    EXPECT_EQ(document.claimIndex("note|naïve 🇫🇷 plan.|0"), 1u);
    EXPECT_EQ(document.claimIndex("note|missing|0"), std::nullopt);
}

TEST(NoteDocumentTest, SentenceOffsetsCountJoinedCharactersOnce) {
    // "e" plus a combining accent, a family emoji joined by ZWJ and a Hangul syllable made of
    // jamo are one character each.
    const NoteDocument document("Cafe\u0301 \U0001F468\u200D\U0001F469\u200D\U0001F467 ok. \u1100\u1161 next.");
    const auto& sentences = document.blocks().at(0).sentences;
    ASSERT_EQ(sentences.size(), 2u);
    EXPECT_EQ(sentences[0].start, 0u);
    // "Café", space, emoji, space and "ok." make 4 + 1 + 1 + 1 + 3 = 10 characters. The second
    // sentence has 1 + 1 + 5 = 7 and so ends at 11 + 7 = 18.
    EXPECT_EQ(sentences[0].end, 10u);
    EXPECT_EQ(sentences[1].start, 11u);
    EXPECT_EQ(sentences[1].end, 18u);
}

TEST(NoteDocumentTest, WindowsLineEndsParseLikeUnixOnes) {
    const std::string unix = "## Decisions\n- Ship it.\nFirst line\nsecond line.\n\nAfter.";
    std::string windows;
    for (const char c : unix) {
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const NoteDocument fromUnix(unix);
    const NoteDocument fromWindows(windows);
    // Were "\r\n" read as two line ends, a blank line would split the paragraph "First line second
    // line." in two.
    EXPECT_EQ(fromWindows.blocks(), fromUnix.blocks());
    EXPECT_EQ(fromWindows.claims(), fromUnix.claims());
}

TEST(NoteDocumentTest, EveryNewlineCharacterEndsALine) {
    const NoteDocument document("One.\vTwo.\fThree.\rFour.\u0085Five.\u2028Six.\u2029Seven.\n\rEight.");
    // All lines are plain lines, so they form paragraphs until the empty line between "\n\r".
    ASSERT_EQ(document.blocks().size(), 2u);
    EXPECT_EQ(document.blocks()[0].text, "One. Two. Three. Four. Five. Six. Seven.");
    EXPECT_EQ(document.blocks()[0].lines, (NoteDocument::LineRange{0, 7}));
    EXPECT_EQ(document.blocks()[1].lines, (NoteDocument::LineRange{8, 9}));

    // Within lines longer than sixteen bytes, past the lead bytes of other characters (a no-break
    // space, a dash) that line ends share.
    const std::vector<std::string_view> lines = {"## Decisions",
                                                 "- The team ships the\u00A0dashboard \u2014 on Friday.",
                                                 "Every customer who wrote in hears of it",
                                                 "first.",
                                                 "",
                                                 "- \u2014\u00A0A short line after a long one\u00A0\u2014"};
    const auto joined = [&](std::string_view end) {
        std::string text;
        for (const std::string_view line : lines) text += std::string(line) + std::string(end);
        return text;
    };
    const NoteDocument withLineFeeds(joined("\n"));
    // Six lines give four blocks: the two customer lines join into a paragraph and the empty line
    // adds nothing.
    ASSERT_EQ(withLineFeeds.blocks().size(), 4u);
    for (const std::string_view end : {"\r\n", "\r", "\v", "\u0085", "\u2028", "\u2029"}) {
        EXPECT_EQ(NoteDocument(joined(end)).blocks(), withLineFeeds.blocks()) << end;
    }
}

// The statements read without building blocks, all of them or those of one kind, are the
// document's own, whatever the notes hold.
TEST(NoteDocumentTest, StatementsReadAloneAreTheDocumentsStatements) {
    // The samples aim at places where a reader that builds no blocks could drift: repeated
    // statements under several headings, a paragraph over two lines, list items inside closed and
    // unclosed fences, asides, rules and mixed line ends.
    const std::vector<std::string> notes = {
        "",
        "  \n\t\n",
        test::readFile(test::fixturesDirectory() / "notes" / "golden-notes.md"),
        "## Decisions\n- Ship on Friday.\nAction items\n- Ship on Friday. Ship on Friday.\n"
        "Summary\nShip on\nFriday.\n\n**Next steps**\n1. SHIP on   Friday.",
        "Action items\n```\n- Inside a fence.\n```\n- After it.\n---\n- ---\n- \n"
        "| Owner | Task. Next. |\n|---|---|\n- (Not supported by the recording) Ana will ship.",
        "Follow-ups:\r\n- Caf\u00E9 d\u00E9j\u00E0 vu. Na\u00EFve \U0001F1EB\U0001F1F7 plan.\u2028"
        "Line one\r\nline two?\u0085_Long meeting condensed to fit._\nDecisions\n```\n- Never closed.",
    };
    for (const std::string& text : notes) {
        SCOPED_TRACE(text);
        const NoteDocument document(text);
        EXPECT_EQ(NoteDocument::claimsOf(text), document.claims());
        for (const Kind kind : {Kind::decision, Kind::action, Kind::note}) {
            std::vector<EvidenceClaim> ofKind;
            // copy_if keeps the order of the notes, so the list read for one kind must match in
            // order, not just in content.
            std::ranges::copy_if(document.claims(), std::back_inserter(ofKind),
                                 [kind](const EvidenceClaim& claim) { return claim.kind == kind; });
            EXPECT_EQ(NoteDocument::claimsOf(text, kind), ofKind) << EvidenceClaim::rawValue(kind);
        }
    }
}

// Confirmations, follow-ups and reminder copies hang on these keys: any change in splitting,
// heading rules or normalisation shows here first.
TEST(NoteDocumentTest, GoldenNotesKeepTheirStatementKeys) {
    const std::string notes = test::readFile(test::fixturesDirectory() / "notes" / "golden-notes.md");
    std::vector<std::string> expected;
    std::istringstream lines(test::readFile(test::fixturesDirectory() / "notes" / "golden-keys.txt"));
    // One key per line. getline drops the line feed only, so a key file with Windows line ends
    // would leave "\r" on its keys and fail the comparison.
    for (std::string line; std::getline(lines, line);) {
        expected.push_back(line);
    }
    ASSERT_EQ(expected.size(), 29u);
    EXPECT_EQ(keys(NoteDocument(notes)), expected);

    // The fixture has to use plain line feeds: one already holding "\r\n" would turn into "\r\r\n"
    // here and gain blank lines.
    std::string windows;
    for (const char c : notes) {
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(keys(NoteDocument(windows)), expected);
}

}  // namespace
}  // namespace nolt
