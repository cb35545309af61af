/*
 * Checks the titles of recordings: the rule that cleans or refuses a typed title, the default made
 * from device and start time, and the store that keeps one title per recording in a small JSON
 * file. The store applies the same rule on both sides, when a title is saved and when its file is
 * read. Text edited on disk therefore comes back normalised or as no name at all.
 */
#include "handoff/RecordingNames.h"

#include "HandoffFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

std::string repeated(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

struct NormalizeCase {
    std::string input;
    std::optional<std::string> expected;
};

TEST(RecordingTitleRule, NormalizesOrRefusesAsAWhole) {
    const std::string flag = "\U0001F1E9\U0001F1EA";  // one character of two scalars
    // Runs of white space, including the no-break and ideographic spaces, become one space and the
    // ends are trimmed. Control and format characters refuse the whole title instead of being
    // dropped. The limit is 120 characters as a reader sees them: 120 flags pass with 240 scalars
    // and 960 bytes, while 121 accented letters do not.
    const NormalizeCase cases[] = {
        {"  Weekly   sync\n", "Weekly sync"},
        {"", std::nullopt},
        {" \t\n\u2028 ", std::nullopt},
        {"Plan\tand\r\nreview", "Plan and review"},
        {"A\u00A0B\u3000C\u0085D", "A B C D"},
        {repeated("x", 120), repeated("x", 120)},
        {repeated("x", 121), std::nullopt},
        {repeated(flag, 120), repeated(flag, 120)},
        {repeated("e\u0301", 121), std::nullopt},
        {"Bell\u0007", std::nullopt},
        {"Zero\u200Bwidth", std::nullopt},
        // The joiner inside an emoji sequence is a format character too.
        {"\U0001F468\u200D\U0001F469", std::nullopt},
        {"Weekly sync", "Weekly sync"},
    };
    for (const NormalizeCase& c : cases) {
        EXPECT_EQ(RecordingNames::normalize(c.input), c.expected) << c.input;
        if (c.expected) {
            // Normalising twice must change nothing, since a stored title passes through the rule
            // again when it is read.
            EXPECT_EQ(RecordingNames::normalize(*c.expected), c.expected);
        }
    }
}

TEST(RecordingTitleDefault, DeviceWordAndStartTimeInTheCaptureZone) {
    // 14:04:05 UTC is 15:04:05 in Berlin, whatever this machine's zone.
    setenv("TZ", "America/Los_Angeles", 1);
    const std::string watch =
        RecordingNames::defaultTitle(CaptureSidecar::DeviceKind::watch, test::kStart, "Europe/Berlin", "de_DE");
    EXPECT_TRUE(watch.starts_with("Watch \u00B7 ")) << watch;
    EXPECT_NE(watch.find("15:04:05"), std::string::npos) << watch;
    const std::string phone =
        RecordingNames::defaultTitle(CaptureSidecar::DeviceKind::iphone, test::kStart, "Europe/Berlin", "en_US");
    EXPECT_TRUE(phone.starts_with("Phone \u00B7 ")) << phone;
    // The en_US time has a narrow no-break space before PM, so a plain space would not match.
    EXPECT_NE(phone.find("3:04:05\u202FPM"), std::string::npos) << phone;
    EXPECT_NE(phone.find("2026"), std::string::npos) << phone;
    // No such zone: the current one (06:04:05 in Los Angeles).
    const std::string fallback =
        RecordingNames::defaultTitle(CaptureSidecar::DeviceKind::watch, test::kStart, "Mars/Olympus", "de_DE");
    EXPECT_NE(fallback.find("06:04:05"), std::string::npos) << fallback;
    // TZ belongs to the whole process and would otherwise carry over into later tests.
    unsetenv("TZ");
}

class RecordingNameStore : public ::testing::Test {
protected:
    test::TemporaryDirectory folder;
    PosixFileSystem files;
    // Uses `folder` and `files`, so both must be declared before it. Neither level of the nested
    // folder exists yet.
    RecordingNames names{folder / "names" / "inner", files};
    UUID id = UUID::random();
};

TEST_F(RecordingNameStore, RenameCreatesTheFolderAndStoresTheNormalisedTitle) {
    auto stored = names.rename(id, "  Board   review ");
    ASSERT_TRUE(stored) << handoffMessage(stored.error());
    EXPECT_EQ(*stored, "Board review");
    EXPECT_EQ(test::readFile(names.directory() / (id.text() + ".json")), "\"Board review\"");
    EXPECT_EQ(names.name(id), "Board review");
    ASSERT_TRUE(names.remove(id));
    EXPECT_EQ(names.name(id), std::nullopt);
    // Removing a name that was never stored counts as success.
    EXPECT_TRUE(names.remove(UUID::random()));
}

TEST_F(RecordingNameStore, RefusedTitleStoresNothing) {
    ASSERT_TRUE(names.rename(id, "Kept"));
    auto refused = names.rename(id, repeated("y", 121));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), HandoffError(CaptureSidecarError::of(CaptureSidecarError::Case::invalidRecordingTitle)));
    EXPECT_EQ(names.name(id), "Kept");
}

TEST_F(RecordingNameStore, UnreadableNameFilesReadAsNoName) {
    ASSERT_TRUE(names.rename(id, "Kept"));
    const auto file = names.directory() / (id.text() + ".json");
    const std::string longTitle = repeated("\u00E9", 120);  // 120 characters, 240 bytes: fine
    // Each character takes 1 + 10 × 2 = 21 bytes, so the file has 2,522 bytes with its quotes. Its
    // 120 characters would satisfy the title rule; only the size of the file refuses it.
    const std::string huge = "\"" + repeated("e\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301", 120) +
                             "\"";  // over 2,048 bytes
    for (const std::string& content :
         {huge, std::string("{\"title\":\"x\"}"), std::string("\"Bell\\u0007\""), std::string("not json")}) {
        test::writeFile(file, content);
        EXPECT_EQ(names.name(id), std::nullopt) << content;
    }
    // A valid string that is not in normal form is cleaned on reading, not refused.
    test::writeFile(file, "\" a  b \"");
    EXPECT_EQ(names.name(id), "a b");
    test::writeFile(file, "\"" + longTitle + "\"");
    EXPECT_EQ(names.name(id), longTitle);
}

}  // namespace
}  // namespace nolt
