// Launch recovery: meetings left recording or processing become failed with a text that says
// what happened, interrupted recordings that nothing accounts for are attached, and missing
// saved recordings are reported; meetings in order come back unchanged.
#include <gtest/gtest.h>

#include "RecoveryFixture.h"
#include "core/capture/CaptureReceipt.h"
#include "core/capture/LaunchRecovery.h"

namespace nolt {
namespace {

using EntryKind = CaptureJournalEntry::Kind;
using MeetingState = Meeting::State;
using test::kMic;
using test::kSession;
using test::segment;

const std::string kClosedBefore =
    "The app closed before this meeting finished. Audio already saved here can be retried.";
const std::string kRecovered = "Recovered an audio file from an interrupted recording. Review or retry transcription.";
const std::string kEmpty = "An interrupted recording is empty. Its file remains on disk for inspection.";

// Each test gets a new folder, empty sample files and an empty journal from RecoveryFixture; the
// protected base lets test bodies call file(), journal() and meeting() directly.
class LaunchRecoveryTest : public ::testing::Test, protected test::RecoveryFixture {
protected:
    // Lists the folder afresh at each call, so whatever a test wrote before calling is seen.
    // Hidden entries are passed along too, which leaves it to LaunchRecovery to pass over dot
    // files. Device and time are fixed, so results can be compared exactly.
    LaunchRecovery::Result recover(const Meeting& meeting) {
        const std::vector<std::string> names = files.listFolder(folder(), HiddenEntries::include).value();
        return LaunchRecovery::recover(meeting, folder(), names, "this-device", Timestamp(900'000'000), files, audio);
    }

    // The source is the microphone whatever the name says, and nothing is created on disk: a
    // listed name counts as present only if the test also calls file() for it.
    AudioArtifact listed(const std::string& name) {
        AudioArtifact artifact;
        artifact.source = kMic;
        artifact.relativePath = name;
        return artifact;
    }
};

TEST_F(LaunchRecoveryTest, AMeetingInOrderIsReturnedUnchanged) {
    const std::string name = "microphone-" + kSession + "-000.m4a";
    file(name, 2);
    const auto saved = segment(kMic, 0, 2, std::nullopt, name);
    // A complete run: its one segment is opened and closed at the same position, and the session
    // stops at second 2, the length of the file. Nothing is left to account for.
    journal({start(), open(saved, 0), close(saved, 0), line(EntryKind::sessionStop, 2)});
    // The this-> is needed: inside its own initializer the new variable already hides the
    // fixture's meeting().
    Meeting meeting = this->meeting(MeetingState::ready);
    meeting.audio.push_back(listed(name));
    const LaunchRecovery::Result result = recover(meeting);
    EXPECT_FALSE(result.needsSave);
    EXPECT_FALSE(result.contentChanged);
    EXPECT_EQ(result.meeting, meeting);
}

// No journal is written here, so the change of state comes from the meeting's own processing
// state. The audio is on disk and listed, which keeps any sentence about missing or recovered
// files out of the error.
TEST_F(LaunchRecoveryTest, AMeetingLeftProcessingBecomesFailed) {
    file("microphone-" + kSession + "-000.m4a", 2);
    Meeting meeting = this->meeting(MeetingState::processing);
    meeting.audio.push_back(listed("microphone-" + kSession + "-000.m4a"));
    const LaunchRecovery::Result result = recover(meeting);
    EXPECT_TRUE(result.needsSave);
    // Only the device-local state and error change: the document stays as it is.
    EXPECT_FALSE(result.contentChanged);
    EXPECT_EQ(result.meeting.state, MeetingState::failed);
    EXPECT_EQ(result.meeting.error, kClosedBefore);
}

TEST_F(LaunchRecoveryTest, AnInterruptedRecordingGetsCaptureRecoverysAccountOnly) {
    const std::string name = "microphone-" + kSession + "-000.m4a";
    file(name, 3);
    // Neither a segmentClose nor a sessionStop follows the heartbeat at second 2, as when a run is
    // cut off while recording. The file itself holds 3 seconds.
    journal({start(), open(segment(kMic, 0, 0, std::nullopt, name), 0), line(EntryKind::heartbeat, 2)});
    const LaunchRecovery::Result result = recover(meeting(MeetingState::recording));
    EXPECT_TRUE(result.needsSave);
    EXPECT_EQ(result.meeting.state, MeetingState::failed);
    // A reference into result, which therefore has to stay alive below. at(0) throws when no run
    // was rebuilt, so the test fails there instead of reading past the end.
    const CaptureTimeline& timeline = *result.meeting.captureRuns.at(0).timeline;
    // Compared as a whole: the sentence about the app closing, or the one about a recovered file,
    // would break the equality. The single audio entry below shows that the file was not attached
    // a second time.
    EXPECT_EQ(result.meeting.error, *CaptureReceipt::interruptionSummary(timeline) + " " +
                                        *CaptureReceipt(result.meeting.captureRuns[0]).nextStep);
    EXPECT_EQ(result.meeting.audio.size(), 1u);
    EXPECT_TRUE(result.contentChanged);
}

// Seven files and no journal: three are attached, the empty one is only reported, and three are
// passed over: the hidden one, the one with another prefix and the one with another extension.
TEST_F(LaunchRecoveryTest, UnclaimedCaptureFilesAreAttached) {
    file("system-ABC-7.m4a", 1);
    file("microphone-ABC-1.M4A", 1);
    // The last part of this name is not a number, so the file is still attached but with segment
    // 0.
    file("microphone-ABC-x.m4a", 1);
    // Zero seconds makes an empty file on disk, which leads to the sentence for empty recordings
    // and to no artifact.
    file("microphone-ABC-9.m4a", 0);
    file(".microphone-hidden-1.m4a", 1);
    file("notes-1.m4a", 1);
    file("system-ABC-8.aac", 1);
    const LaunchRecovery::Result result = recover(meeting(MeetingState::ready));
    ASSERT_EQ(result.meeting.audio.size(), 3u);
    const auto& audio = result.meeting.audio;
    // Listed by name, in byte order: capitals first.
    EXPECT_EQ(audio[0].relativePath, "microphone-ABC-1.M4A");
    EXPECT_EQ(audio[0].segment, 1);
    EXPECT_EQ(audio[1].relativePath, "microphone-ABC-x.m4a");
    EXPECT_EQ(audio[1].segment, 0);
    EXPECT_EQ(audio[2].relativePath, "system-ABC-7.m4a");
    EXPECT_EQ(audio[2].source, AudioArtifact::Source::system);
    EXPECT_EQ(audio[2].segment, 7);
    // The duration stays unset, although the sample file could be decoded to 1 second.
    EXPECT_EQ(audio[2].durationSeconds, std::nullopt);
    EXPECT_EQ(audio[2].capturedByDeviceID, "this-device");
    EXPECT_EQ(result.meeting.state, MeetingState::failed);
    // One sentence per file, in name order: microphone-ABC-1 recovered, -9 empty, -x recovered,
    // then system-ABC-7 recovered. The empty file sorts second because '9' comes before 'x'.
    EXPECT_EQ(result.meeting.error, kRecovered + " " + kEmpty + " " + kRecovered + " " + kRecovered);
    EXPECT_TRUE(result.contentChanged);
}

TEST_F(LaunchRecoveryTest, FilesThatCaptureRecoveryHandledAreNotAttachedAgain) {
    const std::string name = "microphone-" + kSession + "-000.m4a";
    file(name, 0);  // judged undecodable by the journaled run
    journal({start(), open(segment(kMic, 0, 0, std::nullopt, name), 0)});
    const LaunchRecovery::Result result = recover(meeting(MeetingState::recording));
    EXPECT_TRUE(result.meeting.audio.empty());
    // Without the journal's claim this empty file would have drawn the same sentence as in the
    // test above. The arrow also relies on an error being set, as it is for an interrupted run.
    EXPECT_EQ(result.meeting.error->find(kEmpty), std::string::npos);
}

TEST_F(LaunchRecoveryTest, MissingRecordingsAreCountedOnce) {
    Meeting meeting = this->meeting(MeetingState::ready);
    // Three of these count: gone-1, gone-2 and the path that leads out of the folder. The one
    // marked removed does not, nor does present.m4a, which is on disk.
    meeting.audio = {listed("gone-1.m4a"), listed("gone-2.m4a"), listed("removed.m4a"), listed("../outside.m4a")};
    meeting.audio[2].removedAt = Timestamp(5);
    file("present.m4a", 1);
    meeting.audio.push_back(listed("present.m4a"));
    const LaunchRecovery::Result result = recover(meeting);
    EXPECT_EQ(result.meeting.error,
              "3 saved recordings are missing or empty. Notes remain available; restore the "
              "audio before retrying transcription.");
    EXPECT_FALSE(result.contentChanged);
    // recover() takes the meeting by const reference, so this second pass starts without the first
    // pass's error. One missing file switches the sentence to its singular form.
    meeting.audio = {listed("gone-1.m4a")};
    EXPECT_EQ(recover(meeting).meeting.error,
              "1 saved recording is missing or empty. Notes remain available; restore "
              "the audio before retrying transcription.");
}

}  // namespace
}  // namespace nolt
