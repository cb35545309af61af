/*
 * Checks that text arriving in pieces cut at any byte comes out as whole UTF-8 characters. An
 * unfinished character waits for its next bytes, while bytes that can't belong to one are replaced
 * at once.
 */
#include "llmprotocol/UTF8Assembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

// U+FFFD, the Unicode replacement character, in UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(UTF8Assembler, JoinsCharactersSplitOverPieces) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<std::string> texts;  // what each append returns
        std::string flushed;
    };
    const std::string euro = "\xE2\x82\xAC";       // three bytes
    const std::string smile = "\xF0\x9F\x98\x80";  // four bytes
    const Case cases[] = {
        {"ThreeByteCharacterInTwoPieces", {"\xE2\x82", "\xAC"}, {"", euro}, ""},
        {"FourByteCharacterByteByByte", {"\xF0", "\x9F", "\x98", "\x80"}, {"", "", "", smile}, ""},
        {"TextBeforeAnUnfinishedCharacterComesOut", {"ab\xE2\x82"}, {"ab"}, kReplacement},
        {"LoneContinuationByteIsReplacedAtOnce", {"\x80"}, {kReplacement}, ""},
        {"InvalidLeadByteIsReplaced",
         {"a\xFF"
          "b"},
         {"a" + kReplacement + "b"},
         ""},
        {"AsciiPassesThrough", {"plain", " text"}, {"plain", " text"}, ""},
    };
    for (const Case& c : cases) {
        UTF8Assembler assembler;
        // Pieces and texts are paired by index, so a row needs one expected text per piece, even
        // an empty one.
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_EQ(assembler.append(c.pieces[i]), c.texts[i]) << c.name << " piece " << i;
        }
        // Flushing turns a character that never got its last bytes into a single replacement,
        // however many of its bytes had arrived.
        EXPECT_EQ(assembler.flush(), c.flushed) << c.name;
        EXPECT_TRUE(assembler.pending().empty()) << c.name;
    }
}

TEST(UTF8Assembler, HoldsAtMostThreeBytes) {
    UTF8Assembler assembler;
    EXPECT_EQ(assembler.append("\xF0\x9F\x98"), "");
    // UTF-8 characters have at most four bytes, and the fourth would complete this one, so three
    // is the most that can wait.
    EXPECT_EQ(assembler.pending().size(), 3u);
}

}  // namespace
}  // namespace nolt
