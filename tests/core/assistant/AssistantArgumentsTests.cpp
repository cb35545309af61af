/*
 * Checks how loosely typed tool arguments are read into typed values, and how library hits and
 * passages are turned into text for an assistant. The argument tests pass a map through the
 * AssistantArguments readers and compare the value or the exact error message, so changing a
 * message means changing it here too. The date test also uses the AssistantToolText formatter, to
 * show the bounds in local time.
 */
#include "core/assistant/AssistantArguments.h"
#include "core/assistant/AssistantToolText.h"
#include "core/text/AudioTimeText.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using Arguments = AssistantArguments::Arguments;

std::string failure(const AssistantToolError& error) { return error.message; }

TEST(AssistantArguments, IntegersAreToleratedAndBounded) {
    // A case either has a result and a null message, or no result and the message expected; the
    // loop picks its branch by the result alone.
    struct Case {
        MCPValue value;
        std::optional<std::int64_t> result;
        const char* message;
    };
    const Case cases[] = {
        {MCPValue(), 10, nullptr},
        {MCPValue(20), 20, nullptr},
        {MCPValue(20.0), 20, nullptr},
        {MCPValue("20"), 20, nullptr},
        {MCPValue("+20"), 20, nullptr},
        {MCPValue(500), 50, nullptr},
        {MCPValue(0), std::nullopt, "\"limit\" must be at least 1."},
        {MCPValue("-3"), std::nullopt, "\"limit\" must be at least 1."},
        {MCPValue(20.5), std::nullopt, "\"limit\" must be an integer."},
        {MCPValue("twenty"), std::nullopt, "\"limit\" must be an integer."},
        {MCPValue(" 20"), std::nullopt, "\"limit\" must be an integer."},
        {MCPValue(""), std::nullopt, "\"limit\" must be an integer."},
        {MCPValue(true), std::nullopt, "\"limit\" must be an integer."},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.value.serialized());
        Arguments arguments;
        arguments.emplace("limit", testCase.value);
        // The default is 10 and the maximum 50. A null value counts as absent and gives 10, and
        // 500 is lowered to 50, but 0 is refused rather than raised to 1. A fraction is refused,
        // while 20.0 passes as a whole number.
        const auto read = AssistantArguments::integer(arguments, "limit", 10, 50);
        if (testCase.result) {
            ASSERT_TRUE(read);
            EXPECT_EQ(*read, *testCase.result);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(failure(read.error()), testCase.message);
        }
    }
}

TEST(AssistantArguments, TextsBooleansAndIds) {
    const Arguments arguments{{"blank", "  "},   {"number", 3},       {"upper", "TRUE"},
                              {"one", 1},        {"yes", "yes"},      {"id", "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"},
                              {"bad", "{AAAA}"}, {"padded", " hi \n"}};
    EXPECT_EQ(failure(AssistantArguments::string(arguments, "missing", true).error()),
              "Missing required argument \"missing\".");
    EXPECT_EQ(failure(AssistantArguments::string(arguments, "blank", true).error()), "\"blank\" must not be empty.");
    // Text is trimmed before the emptiness check, so an optional blank argument comes back as an
    // empty string, not as an absent one; a required one fails.
    EXPECT_EQ(*AssistantArguments::string(arguments, "blank", false), std::optional<std::string>(""));
    EXPECT_EQ(failure(AssistantArguments::string(arguments, "number", false).error()), "\"number\" must be a string.");
    EXPECT_EQ(*AssistantArguments::string(arguments, "padded", true), std::optional<std::string>("hi"));
    // The word is accepted in any case, but numbers and words such as "yes" are not taken as
    // booleans.
    EXPECT_EQ(*AssistantArguments::boolean(arguments, "upper", false), true);
    EXPECT_EQ(failure(AssistantArguments::boolean(arguments, "one", false).error()), "\"one\" must be true or false.");
    EXPECT_EQ(failure(AssistantArguments::boolean(arguments, "yes", false).error()), "\"yes\" must be true or false.");
    EXPECT_EQ(AssistantArguments::uuid(arguments, "id")->text(), "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
    EXPECT_EQ(failure(AssistantArguments::uuid(arguments, "bad").error()), "\"bad\" is not a valid id: {AAAA}");
    EXPECT_EQ(failure(AssistantArguments::uuid(arguments, "number").error()), "\"number\" must be a string.");
}

TEST(AssistantArguments, DateRangesAreLocalDaysOrExactInstants) {
    const TimeZone berlin = *TimeZone::named("Europe/Berlin");
    const auto range = [&](Arguments arguments) { return AssistantArguments::dateRange(arguments, berlin); };
    // A plain date as "to" includes that whole day, so the bound becomes the next local midnight
    // and equal dates span one day.
    const auto day = range({{"from", "2026-09-25"}, {"to", "2026-09-25"}});
    ASSERT_TRUE(day);
    EXPECT_EQ(AssistantToolText::dateTime(*day->from, berlin), "2026-09-25T00:00:00+02:00");
    EXPECT_EQ(AssistantToolText::dateTime(*day->to, berlin), "2026-09-26T00:00:00+02:00");
    // An exact instant is taken as it stands, without extension to the end of the day, and the
    // missing "from" stays open.
    const auto exact = range({{"to", "2026-09-25T14:00:00.5Z"}});
    ASSERT_TRUE(exact);
    EXPECT_FALSE(exact->from);
    EXPECT_EQ(exact->to->iso8601WithMilliseconds(), "2026-09-25T14:00:00.500Z");
    EXPECT_EQ(failure(range({{"from", "25.09.2026"}}).error()),
              "\"from\" must be a date like 2026-09-25 or 2026-09-25T14:00:00Z, not \"25.09.2026\".");
    // "to" extends to midnight at the start of the 26th, which is exactly "from", so bounds that
    // are merely equal are refused as well.
    EXPECT_EQ(failure(range({{"from", "2026-09-26"}, {"to", "2026-09-25"}}).error()),
              "\"from\" must be before \"to\".");
    // Both arguments are wrong; "from" is read first and its error is the one reported.
    EXPECT_EQ(failure(range({{"from", 5}, {"to", "x"}}).error()), "\"from\" must be a string.");
}

TEST(AssistantToolText, LinesReferencesAndHits) {
    EXPECT_EQ(AssistantToolText::oneLine(" first \n\n\tsecond\r\nthird ", 400), "first second third");
    // The ellipsis is added after the 400 characters kept, so the result is one character longer
    // than the limit.
    EXPECT_EQ(AssistantToolText::oneLine(std::string(401, 'a'), 400), std::string(400, 'a') + "\u2026");
    // 3,725 seconds are 3,600 + 2 * 60 + 5, hence 1:02:05.
    EXPECT_EQ(AssistantToolText::passageReference(3725.0, std::string("phone line"), UUID()),
              "1:02:05, Phone Line, passage_id 00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(AssistantToolText::passageReference(std::nullopt, std::nullopt, std::nullopt), "");
    // Fractions are cut off, not rounded, and allowing hours does not force them: 65.9 gives
    // 01:05.
    EXPECT_EQ(AudioTimeText::clock(65.9, /*hours=*/true), "01:05");
    // No verification state is set, and the text must then call the claim unverified, both in its
    // label and in the closing warning.
    LibraryIndex::Hit claim{.kind = LibraryIndex::EntryKind::claim, .excerpt = "Ship\nit"};
    EXPECT_EQ(AssistantToolText::describe(claim),
              "[AI note \u00B7 Note \u00B7 unverified] Ship it \u2014 \u26A0\uFE0E unverified AI-generated statement");
    LibraryIndex::Hit passage{
        .kind = LibraryIndex::EntryKind::passage, .excerpt = "hello", .meetingSeconds = 42, .source = "system"};
    EXPECT_EQ(AssistantToolText::describe(passage), "[Transcript 00:42, System audio] \"hello\"");
    LibraryIndex::Hit material{.kind = LibraryIndex::EntryKind::attachmentText, .excerpt = "x"};
    EXPECT_EQ(AssistantToolText::describe(material), "[Meeting material text: attachment] x");
    // An empty folder name still prints its label, while an absent folder leaves that part out.
    EXPECT_EQ(AssistantToolText::tagsAndFolderLine({"a", "b"}, std::string()), "Tags: [a, b] \u00B7 Folder: ");
    EXPECT_EQ(AssistantToolText::tagsAndFolderLine({}, std::nullopt), "");
}

}  // namespace
}  // namespace nolt
