// The sample meeting: what it holds, and installing it with its recording into the library.
#include "app/onboarding/DemoMeeting.h"

#include "app/pipeline/AppModelFixture.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "core/notes/EvidenceReview.h"

namespace nolt::test {
namespace {

class DemoMeetingTest : public AppModelFixture {
public:
    // Writes a few plain bytes under a name that differs from the one the library is expected to
    // use, so a test can tell that install renames its copy. Each call writes the file again at
    // the same path.
    std::filesystem::path audio() {
        const std::filesystem::path file = scratch / "synthetic-launch-meeting.m4a";
        writeFile(file, "demo audio bytes");
        return file;
    }
};

TEST_F(DemoMeetingTest, MakeBuildsTheWholeSampleMeeting) {
    const Timestamp at(700000000);
    const Meeting demo = DemoMeeting::make(at);
    EXPECT_EQ(demo.title, "Demo: Product launch sync");
    EXPECT_EQ(demo.meetingTemplate(), MeetingTemplate::projectSync);
    EXPECT_EQ(demo.createdAt, at);
    EXPECT_EQ(demo.startedAt, at);
    // The end is the start plus the recording's length, 700000000 + 96.74, summed here as a double
    // and compared exactly.
    EXPECT_EQ(demo.endedAt, Timestamp(700000000 + 96.74));
    EXPECT_EQ(demo.state, Meeting::State::ready);
    ASSERT_EQ(demo.audio.size(), 1u);
    EXPECT_EQ(demo.audio[0].relativePath, "demo-product-launch-sync.m4a");
    EXPECT_EQ(demo.audio[0].label, "Demo audio (synthetic voice)");
    EXPECT_EQ(demo.audio[0].durationSeconds, 96.74);
    ASSERT_EQ(demo.transcriptSegments.size(), 15u);
    EXPECT_EQ(demo.transcriptSegments.front().startSeconds, 0.0);
    // The last segment ends at 96.24, half a second before the recording's 96.74.
    EXPECT_EQ(demo.transcriptSegments.back().endSeconds, 96.24);
    ASSERT_EQ(demo.transcriptionRecords.size(), 1u);
    EXPECT_EQ(demo.transcriptionRecords[0].choice.providerName(), "Demo script (not transcribed)");
    EXPECT_EQ(demo.transcriptionRecords[0].choice.model, "synthetic-launch-meeting");
    EXPECT_EQ(EvidenceReview::claims(demo.enhancedNotes).size(), 9u);
    ASSERT_EQ(demo.evidenceLinks.size(), 2u);
    EXPECT_EQ(demo.evidenceLinks[0].claimText, "A failed payment must show a clear recovery message.");
    // Segment ids differ from one made meeting to the next, so the link is compared with a segment
    // of this same meeting and not with a fixed id.
    EXPECT_EQ(demo.evidenceLinks[0].segmentID, demo.transcriptSegments[3].id);
    EXPECT_EQ(demo.evidenceLinks[0].claimKind, "decision");
    EXPECT_EQ(demo.evidenceLinks[1].segmentID, demo.transcriptSegments[1].id);
    EXPECT_EQ(demo.evidenceLinks[1].claimKind, "action");
    EXPECT_EQ(demo.evidenceLinks[1].confirmedAt, at);
    // Passages stay apart, ordered and within the recording.
    for (std::size_t i = 1; i < DemoMeeting::passages().size(); ++i) {
        // Strictly greater: two passages that merely touch would fail as well. The loop starts at
        // 1 because each round looks back at i - 1.
        EXPECT_GT(DemoMeeting::passages()[i].start, DemoMeeting::passages()[i - 1].end);
    }
    // The same timestamp still gives another id, so the id does not depend on the time passed in.
    EXPECT_NE(DemoMeeting::make(at).id, demo.id);
}

TEST_F(DemoMeetingTest, TheBundledRecordingIsTheInstalledOneElseTheOneBesideTheProgram) {
    PosixFileSystem files;
    const std::filesystem::path bin = scratch / "bin";
    std::filesystem::create_directories(bin);
    EXPECT_EQ(DemoMeeting::bundledAudio(files, bin), std::nullopt);
    std::filesystem::create_directories(bin / DemoMeeting::resourceName);  // a folder is no recording
    EXPECT_EQ(DemoMeeting::bundledAudio(files, bin), std::nullopt);
    // The folder has to go first, since a file of the same name cannot be written while it stands
    // there.
    std::filesystem::remove(bin / DemoMeeting::resourceName);
    writeFile(bin / DemoMeeting::resourceName, "beside");
    EXPECT_EQ(DemoMeeting::bundledAudio(files, bin), bin / DemoMeeting::resourceName);
    // This is the share folder next to bin, not one inside it. Paths compare by their text, so the
    // result must come back without any ".." step to equal this one.
    const std::filesystem::path installed = scratch / "share" / "nolt" / DemoMeeting::resourceName;
    std::filesystem::create_directories(installed.parent_path());
    writeFile(installed, "installed");
    // Both recordings exist by now, which is what proves that the installed one wins.
    EXPECT_EQ(DemoMeeting::bundledAudio(files, bin), installed.lexically_normal());

    // A recording the system cannot look at is not offered.
    FaultInjectingFileSystem blind(files);
    // Both files are still on disk, so the empty result comes from the failing status calls alone.
    blind.failFrom(FileOperation::status, 1, EACCES);
    EXPECT_EQ(DemoMeeting::bundledAudio(blind, bin), std::nullopt);
}

TEST_F(DemoMeetingTest, InstallWithoutTheRecordingChangesNothing) {
    EXPECT_EQ(DemoMeeting::install(*store, services.files, std::nullopt, Timestamp(1)).error(),
              "The demo audio is missing from this copy of Nolt. Reinstall Nolt to try the demo.");
    // A path was given here but no file exists at it, which must fail just like having no path.
    EXPECT_FALSE(DemoMeeting::install(*store, services.files, scratch / "gone.m4a", Timestamp(1)).has_value());
    EXPECT_TRUE(store->meetings().get().empty());
    // is_empty throws for a missing folder, so existence is asked first. An absent folder and an
    // empty one both pass.
    EXPECT_FALSE(std::filesystem::exists(root / "meetings") && !std::filesystem::is_empty(root / "meetings"));
}

TEST_F(DemoMeetingTest, InstallCopiesTheRecordingAndSelectsTheMeetingEachTimeAnew) {
    const std::expected<Meeting, std::string> first =
        DemoMeeting::install(*store, services.files, audio(), Timestamp(5));
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(store->selectedID().get(), first->id);
    EXPECT_TRUE(std::filesystem::exists(store->repository().directory(first->id) / "demo-product-launch-sync.m4a"));
    const std::expected<Meeting, std::string> second =
        DemoMeeting::install(*store, services.files, audio(), Timestamp(6));
    ASSERT_TRUE(second);
    EXPECT_NE(first->id, second->id);
    // The audio entry gets a new id too, so two installed demos share neither the meeting's id nor
    // the recording's.
    EXPECT_NE(first->audio[0].id, second->audio[0].id);
    EXPECT_EQ(store->meetings().get().size(), 2u);
    // With an empty list of known ids the meeting is still recognised, by what it holds itself.
    EXPECT_TRUE(DemoMeeting::isDemo(*store->meeting(first->id), {}));
}

TEST_F(DemoMeetingTest, AFailedSaveLeavesNoHalfInstalledDemo) {
    // Made up front, because the is_empty check at the end needs a folder that exists.
    std::filesystem::create_directories(root / "meetings");
    const std::filesystem::path file = audio();
    // The copy of the recording fails to land.
    services.faults.failNth(FileOperation::rename, 1);
    // The install gets the file system with the armed fault, not services.files as in the tests
    // above.
    const std::expected<Meeting, std::string> installed =
        DemoMeeting::install(*store, services.faults, file, Timestamp(5));
    EXPECT_FALSE(installed);
    EXPECT_TRUE(store->meetings().get().empty());
    // The store's list alone would not show a leftover folder or a partial copy, so the disk is
    // checked as well.
    EXPECT_TRUE(std::filesystem::is_empty(root / "meetings"));
}

}  // namespace
}  // namespace nolt::test
