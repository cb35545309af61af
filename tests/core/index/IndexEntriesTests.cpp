/*
 * Checks how a meeting is turned into index entries: attachment text is packed into pieces up to a
 * character limit, other fields are trimmed and lose their empty parts, and tags become a JSON
 * list. The tests compare whole lists in order, so a missing, extra or moved entry fails just as a
 * wrong text does.
 */
#include "core/index/IndexEntries.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using Kind = LibraryIndex::EntryKind;

TEST(IndexEntriesTest, AttachmentTextIsCutIntoPiecesOfWholeLines) {
    struct Case {
        std::string text;
        std::size_t size;
        std::vector<std::string> pieces;
    };
    const std::string long3000(3000, 'a');
    // A line longer than the limit is the one thing cut inside: with size 3, "cdefgh" becomes
    // "cde" and "fgh", and "i" starts a new piece because "fgh" is already full. Blank lines
    // survive inside a piece but not at its start.
    const std::vector<Case> cases = {
        {"", 1200, {}},
        {long3000, 1200, {std::string(1200, 'a'), std::string(1200, 'a'), std::string(600, 'a')}},
        {"a\n\nb", 1200, {"a\n\nb"}},
        {"\n\nab\ncd", 1200, {"ab\ncd"}},
        // Line feeds are not counted: "abc" + "de" is 5 characters.
        {"abc\nde\nf", 5, {"abc\nde", "f"}},
        {"ab\ncdefgh\ni", 3, {"ab", "cde", "fgh", "i"}},
        // Characters, not bytes: "é" and "👍🏽" count one each.
        {"éé\n👍🏽x", 3, {"éé", "👍🏽x"}},
        {"\n\n", 10, {}},
    };
    for (const Case& testCase : cases) {
        const std::vector<std::string_view> pieces = IndexEntries::chunks(testCase.text, testCase.size);
        EXPECT_EQ(std::vector<std::string>(pieces.begin(), pieces.end()), testCase.pieces) << testCase.text;
    }
}

TEST(IndexEntriesTest, EntriesAreTrimmedAndEmptyOnesTakeNoPlace) {
    // The title, the enhanced notes and the attachment's name hold only whitespace, so none of
    // them may give an entry.
    auto meeting = LibraryMeeting::decode(
        "{\"id\":\"6F0E8C7A-1B2C-4D3E-8F90-A1B2C3D4E5F6\",\"title\":\" \\u3000\\t\","
        "\"roughNotes\":\"one\\r\\ntwo\\u2028\\u2029three\\u0085\",\"enhancedNotes\":\"\\n\","
        "\"tags\":[\"x\"],\"attachments\":[{\"id\":\"6F0E8C7A-1B2C-4D3E-8F90-A1B2C3D4E5F6\","
        "\"displayName\":\" \",\"extractedText\":\"p1\\n\\n\"}]}");
    ASSERT_TRUE(meeting);
    const std::vector<IndexEntries::Entry> entries = IndexEntries::of(*meeting, {});
    std::vector<std::pair<Kind, std::string>> seen;
    for (const auto& entry : entries) {
        // A missing ref is written as "-", which keeps it apart from position "0".
        seen.emplace_back(entry.kind, std::string(entry.text) + "|" + entry.ref.value_or("-"));
    }
    // "\r\n" leaves an empty line between its two characters, and so do U+2028 U+2029.
    EXPECT_EQ(seen, (std::vector<std::pair<Kind, std::string>>{
                        {Kind::tag, "x|-"},
                        {Kind::roughNote, "one|0"},
                        {Kind::roughNote, "two|2"},
                        {Kind::roughNote, "three|4"},
                        {Kind::attachmentText, "p1|6F0E8C7A-1B2C-4D3E-8F90-A1B2C3D4E5F6"},
                    }));
}

TEST(IndexEntriesTest, TagsAreWrittenAsACompactList) {
    EXPECT_EQ(IndexEntries::encodeTags({}), "[]");
    EXPECT_EQ(IndexEntries::encodeTags({"a b", "\"q\""}), "[\"a b\",\"\\\"q\\\"\"]");
}

}  // namespace
}  // namespace nolt
