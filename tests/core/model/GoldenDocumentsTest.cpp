// Small documents written by a newer version (unknown keys, unreadable list elements, a
// sub-record of a newer shape, lower-case identifiers) and what this version writes back,
// byte for byte: dates as numbers of seconds since 2001, upper-case identifiers, unknown keys
// first, unreadable elements after the readable ones.
#include "core/base/ManualClock.h"
#include "core/files/PosixFileSystem.h"
#include "core/model/DeviceIdentity.h"
#include "core/model/Meeting.h"
#include "core/model/SyncedPreferences.h"
#include "ModelTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

std::string fixture(std::string_view name) { return test::readFile(test::fixturesDirectory() / "model" / name); }

template <class Record>
void expectWrittenAs(std::string_view input, std::string_view written) {
    std::expected<Record, JSONError> record = test::decoded<Record>(fixture(input));
    ASSERT_TRUE(record) << input << ": " << record.error().message();
    const std::string text = test::encoded(*record);
    EXPECT_EQ(text, fixture(written)) << input;
    // What this version writes reads back as the same record and is written the same again.
    std::expected<Record, JSONError> again = test::decoded<Record>(text);
    ASSERT_TRUE(again);
    EXPECT_EQ(test::encoded(*again), text);
}

TEST(GoldenDocumentsTest, MeetingOfVersionTwo) {
    expectWrittenAs<Meeting>("meeting-v2.json", "meeting-v2.written.json");
    const Meeting meeting = *test::decoded<Meeting>(fixture("meeting-v2.json"));
    EXPECT_EQ(meeting.unreadableRecords.size(), 6u)
        << "transcriptSegments, speakerAnalyses, audio, tombstones, attendees, captureRuns";
    EXPECT_TRUE(meeting.speakerAnalyses.empty()) << "an analysis without engine or time is kept raw";
    EXPECT_TRUE(meeting.folderID.unreadable());
    EXPECT_EQ(meeting.lastModel->providerName(), "Mistral");
}

TEST(GoldenDocumentsTest, MeetingOfVersionOne) {
    expectWrittenAs<Meeting>("meeting-v1.json", "meeting-v1.written.json");
    const Meeting meeting = *test::decoded<Meeting>(fixture("meeting-v1.json"));
    EXPECT_EQ(meeting.schemaVersion, 1);
    EXPECT_EQ(meeting.state, Meeting::State::ready);
    EXPECT_EQ(meeting.error, "Transcription failed.");
}

TEST(GoldenDocumentsTest, LibrarySettings) {
    expectWrittenAs<SyncedPreferences>("settings.json", "settings.written.json");
}

TEST(GoldenDocumentsTest, DeviceIdentityFileIsReadAndLeftAsItIs) {
    const test::TemporaryDirectory library;
    const std::string stored = fixture("local/device.json");
    std::filesystem::create_directories(library / "local");
    test::writeFile(library / "local" / "device.json", stored);
    PosixFileSystem files;
    const ManualClock clock;
    const DeviceIdentity::Read identity = DeviceIdentity::read(files, clock, library / "local");
    EXPECT_EQ(identity.deviceID, "6F9619FF-8B86-4D01-B42D-00CF4FC964FF");
    EXPECT_FALSE(identity.unkept);
    EXPECT_EQ(test::readFile(library / "local" / "device.json"), stored);
}

}  // namespace
}  // namespace nolt
