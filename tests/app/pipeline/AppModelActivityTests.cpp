// Audio fingerprints, update activity and quitting.
#include "AppModelFixture.h"

#include "app/capture/AudioFingerprint.h"
#include "app/writers/WriterActivity.h"
#include "core/base/SHA256.h"

namespace nolt::test {
namespace {

using FingerprintTest = AppModelFixture;

// Four recordings, found by index 0 to 3 in the order they are added, each put in a different
// state before one run. A fingerprint is a hash, a byte count and a duration. The run fills in
// what is absent, keeps a duration already there, and passes over entries whose file is gone or
// that are marked as removed.
TEST_F(FingerprintTest, FillsWhatIsMissingAndSkipsRemovedAndMissingFiles) {
    const UUID id = newMeeting();
    const AudioArtifact first = addRecording(id, Source::microphone, 0.1f);
    const AudioArtifact missing = addRecording(id, Source::system, 0.1f);
    const AudioArtifact partial = addRecording(id, Source::microphone, 0.1f);
    const AudioArtifact removed = addRecording(id, Source::system, 0.1f);
    // Deletes the file but leaves its entry in the meeting, so the run meets a recording that it
    // cannot read.
    std::filesystem::remove(*store->repository().audioURL(meeting(id), missing));
    // Index 0 has a duration to be kept, index 2 has a hash but gets no byte count here, so it
    // must not pass as finished, and index 3 is marked removed while its file remains.
    change(id, [](Meeting& m) {
        m.audio[0].durationSeconds = 42;
        m.audio[2].sha256 = "stale";
        m.audio[3].removedAt = Timestamp(1);
    });
    run(model->fingerprintAudio(id));

    const std::vector<AudioArtifact>& audio = meeting(id).audio;
    // This is the text that the fixture wrote to the file, so the hash and the size are checked
    // against the real contents.
    const std::string bytes = "audio bytes of " + first.relativePath;
    EXPECT_EQ(audio[0].sha256, SHA256::hexDigest(bytes));
    EXPECT_EQ(audio[0].byteCount, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(audio[0].durationSeconds, 42);
    EXPECT_FALSE(audio[1].sha256);
    EXPECT_NE(audio[2].sha256, "stale");
    EXPECT_EQ(audio[2].durationSeconds, 1.0);
    EXPECT_FALSE(audio[3].sha256);
    (void)partial;
    (void)removed;
}

TEST_F(FingerprintTest, TheLibraryRunVisitsOnlyMeetingsThatNeedIt) {
    const UUID done = newMeeting();
    const UUID pending = newMeeting();
    addRecording(done, Source::microphone, 0.1f);
    addRecording(pending, Source::microphone, 0.1f);
    change(done, [](Meeting& m) {
        // Not a real hash, so a run that read this file again would visibly replace it. The byte
        // count is set too, because a hash alone does not mark a recording as done.
        m.audio[0].sha256 = "kept";
        m.audio[0].byteCount = 1;
    });
    run(model->fingerprintAllAudio());
    EXPECT_EQ(meeting(done).audio[0].sha256, "kept");
    EXPECT_TRUE(meeting(pending).audio[0].sha256);
    EXPECT_NE(meeting(pending).audio[0].sha256, "kept");
}

using ActivityTest = AppModelFixture;

// Work whose state the test can change after it has been handed over: it holds a reference to the
// caller's bool, which must outlive each call to working().
class Work final : public BackgroundWork {
public:
    explicit Work(bool& busy) : busy_(busy) {}
    bool working() const override { return busy_; }

private:
    bool& busy_;
};

// Each source is cleared before the next is set, so comparing the whole value shows that it raises
// its own flag and no other.
TEST_F(ActivityTest, EachFlagHasItsSources) {
    EXPECT_EQ(model->updateActivity(), UpdateActivity{});
    model->startingID.set(UUID::random());
    EXPECT_EQ(model->updateActivity(), (UpdateActivity{.recording = true}));
    model->startingID.set(std::nullopt);
    model->diagnosticRunning.set(true);
    EXPECT_TRUE(model->updateActivity().recording);
    model->diagnosticRunning.set(false);
    model->indexingAttachmentIDs.set({UUID::random()});
    EXPECT_EQ(model->updateActivity(), (UpdateActivity{.processing = true}));
    model->indexingAttachmentIDs.set({});
    // The count is static and not part of the model, so it must be lowered again below, or it
    // would still be raised for later tests in the same process.
    WriterActivity::increase();
    EXPECT_EQ(model->updateActivity(), (UpdateActivity{.writerRunning = true}));
    WriterActivity::decrease();
}

TEST_F(ActivityTest, AskingNeverMakesAService) {
    int made = 0;
    // True from the start, so if asking did make the service, `processing` would turn true and
    // give it away.
    bool importing = true;
    model->libraryAsk.setMaker([&] {
        ++made;
        return std::make_unique<Work>(importing);
    });
    EXPECT_FALSE(model->updateActivity().processing);
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(model->libraryAsk.existing());

    ASSERT_TRUE(model->libraryAsk.get());
    EXPECT_TRUE(model->updateActivity().processing);
    importing = false;
    EXPECT_FALSE(model->updateActivity().processing);
    EXPECT_EQ(made, 1);
}

TEST_F(ActivityTest, QuitStopsTheRecordingWithoutProcessingAndFlushes) {
    const UUID id = newMeeting();
    // Gives the meeting some notes, so that the empty list of writings below is not merely due to
    // an empty meeting.
    change(id, [](Meeting& m) { m.roughNotes = "Agenda"; });
    startRecording(id);
    EXPECT_TRUE(model->updateActivity().recording);
    run(model->stopForQuit());
    EXPECT_FALSE(model->activeID.get());
    EXPECT_EQ(meeting(id).captureRuns.size(), 1u);
    EXPECT_TRUE(ai.writings.empty());
    EXPECT_FALSE(model->updateActivity().recording);
}

TEST_F(ActivityTest, QuitWaitsForTheAudioCheckAndStopsWhenCancelled) {
    model->diagnosticRunning.set(true);
    bool done = false;
    {
        TaskScope scope(loop);
        scope.spawn(markDone(model->stopForQuit(), done));
        // Lets the task run up to its first wait, by which time it has asked the check to stop.
        loop.runUntilIdle();
        EXPECT_TRUE(model->audioCheck().requestStop);
        // Time alone does not end the wait. The task finishes only after the flag is cleared, at
        // its next poll, hence the step of one poll interval below.
        loop.advance(1);
        EXPECT_FALSE(done);
        model->diagnosticRunning.set(false);
        loop.advance(AppModel::quitPollInterval);
        EXPECT_TRUE(done);
    }

    // Never cleared in this part, so only the cancellation can end the wait.
    model->startingID.set(UUID::random());
    done = false;
    {
        TaskScope scope(loop);
        scope.spawn(markDone(model->stopForQuit(), done));
        loop.advance(1);
        scope.stopAll();
        // The cancelled task ends within one more poll interval although the flag is still set.
        loop.advance(AppModel::quitPollInterval);
        EXPECT_TRUE(done);
    }
}

}  // namespace
}  // namespace nolt::test
