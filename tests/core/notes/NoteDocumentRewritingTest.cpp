/*
 * Checks that replacing, removing or flagging one statement changes that statement and leaves the
 * other lines as they were. A NoteDocument is parsed from the notes, and each edit returns new
 * text, or nullopt if it cannot be done. To edit again, the result must be parsed anew, because
 * the statement numbers belong to one parse.
 */
#include "core/notes/NoteDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

enum class Operation { replace, remove, flag };

struct RewriteCase {
    std::string name;
    std::string notes;
    // Counts statements from zero through the whole notes. Headings, code blocks and the table's
    // separator row are skipped, and each sentence counts on its own: in `list` below, 0 is "Ship
    // it." and 1 is "Tell Ana.".
    std::size_t claim;
    Operation operation;
    std::string replacement;  // for replace
    std::optional<std::string> result;
};

std::optional<std::string> apply(const RewriteCase& c) {
    const NoteDocument document(c.notes);
    switch (c.operation) {
        case Operation::replace: return document.replacingClaim(c.claim, c.replacement);
        case Operation::remove: return document.removingClaim(c.claim);
        // Leaves the switch for the return below it, so every path of the function returns a
        // value.
        case Operation::flag: break;
    }
    return document.flaggingClaim(c.claim);
}

TEST(NoteDocumentRewritingTest, RewritesOneSentenceAndKeepsEveryOtherLine) {
    const std::string list = "# Notes\n\n  - Ship it. Tell Ana.\n\n```\ncode\n```\n";
    const std::string flagged = "(Not supported by the recording) ";
    // The rows pin down how much goes with a sentence: its list mark stays while another sentence
    // is left on the line, and the whole line goes with the last one. A replacement is folded to
    // one line first, so one made only of white space, including U+2028, counts as empty and gives
    // nullopt.
    const std::vector<RewriteCase> cases = {
        {"replace keeps prefix and adds no full stop", list, 1, Operation::replace, "Tell Bo",
         "# Notes\n\n  - Ship it. Tell Bo\n\n```\ncode\n```\n"},
        {"remove the second sentence", list, 1, Operation::remove, "", "# Notes\n\n  - Ship it.\n\n```\ncode\n```\n"},
        {"remove the first sentence", list, 0, Operation::remove, "", "# Notes\n\n  - Tell Ana.\n\n```\ncode\n```\n"},
        {"removing the only sentence removes the line", "a\n- Only one.\nb", 1, Operation::remove, "", "a\nb"},
        {"removing the last block drops the line end before it", "First.\n\nLast.", 1, Operation::remove, "",
         "First.\n"},
        {"removing the whole notes", "Only.", 0, Operation::remove, "", ""},
        {"flag", list, 0, Operation::flag, "", "# Notes\n\n  - " + flagged + "Ship it. Tell Ana.\n\n```\ncode\n```\n"},
        {"no second flag", "- " + flagged + "Ship it.", 0, Operation::flag, "", "- " + flagged + "Ship it."},
        {"a table row is replaced whole", "\t| Ana | Ship |\n", 0, Operation::replace, "Ana ships.", "\tAna ships.\n"},
        {"a paragraph over three lines becomes one line", "One.\nTwo\nthree.\n\nKeep.", 1, Operation::replace,
         "Changed.", "One. Changed.\n\nKeep."},
        {"a replacement over lines is made one line", "- Old.", 0, Operation::replace, "  New \r\n\n wording\t",
         "- New wording"},
        {"a blank replacement gives none", "- Old.", 0, Operation::replace, " \n\t\u2028 ", std::nullopt},
        {"an index past the statements gives none", "- Old.", 1, Operation::remove, "", std::nullopt},
        {"a table row's neighbours stay", "| A |\n|---|\n| B |", 1, Operation::remove, "", "| A |\n|---|"},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(apply(c), c.result);
    }
}

TEST(NoteDocumentRewritingTest, FlagsSurviveTheNextParse) {
    const NoteDocument document("Decisions\n- Ship on Friday.");
    const std::optional<std::string> flagged = document.flaggingClaim(0);
    ASSERT_TRUE(flagged);
    const NoteDocument reparsed(*flagged);
    ASSERT_EQ(reparsed.claims().size(), 1u);
    EXPECT_TRUE(NoteDocument::isFlagged(reparsed.claims()[0]));
    // The flag becomes part of the statement's text and so of its key, in lower case. A key taken
    // before flagging does not match afterwards.
    EXPECT_EQ(reparsed.claims()[0].key, "decision|(not supported by the recording) ship on friday.|0");
    EXPECT_FALSE(NoteDocument::isFlagged(document.claims()[0]));
}

// Windows notes used to gain an empty line per carriage return on every rewrite.
TEST(NoteDocumentRewritingTest, WindowsLineEndsSurviveAnyNumberOfRewrites) {
    std::string notes = "## Decisions\r\n- Ship it.\r\n- Tell Ana.\r\nFirst line\r\nsecond line.\r\n\r\nAfter.\r\n";
    // Each edit works on the result of the one before. Replacing and flagging keep the numbering,
    // so 3 is still "After." and 2 the paragraph over two lines. The removal comes last because it
    // shifts the numbers behind it.
    const std::vector<std::function<std::optional<std::string>(const NoteDocument&)>> edits = {
        [](const NoteDocument& d) { return d.replacingClaim(0, "Ship it now."); },
        [](const NoteDocument& d) { return d.flaggingClaim(1); },
        [](const NoteDocument& d) { return d.replacingClaim(3, "After all."); },
        [](const NoteDocument& d) { return d.replacingClaim(2, "One line."); },
        [](const NoteDocument& d) { return d.removingClaim(0); },
    };
    for (const auto& edit : edits) {
        const std::optional<std::string> next = edit(NoteDocument(notes));
        ASSERT_TRUE(next);
        notes = *next;
    }
    EXPECT_EQ(notes,
              "## Decisions\r\n- (Not supported by the recording) Tell Ana.\r\nOne line.\r\n\r\n"
              "After all.\r\n");
}

}  // namespace
}  // namespace nolt
