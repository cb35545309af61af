// Find speakers: which recordings are analysed, the refusals, the run's progress, failures
// and stops, and what is stored per recording.
#include <atomic>
#include <future>

#include "AppModelFixture.h"
#include "app/pipeline/SpeakerModelProgress.h"

namespace nolt::test {
namespace {

// The tests steer a run through shared state: `diarized` counts entries into the engine and `hold`
// decides whether an entry waits on `gate`. To act in the middle of a run, a test sets `hold`,
// starts the run, settles until `diarized` is 1, acts, opens the gate with `release.set_value()`
// and settles again. It then puts a fresh promise into `release`, because TearDown sets that one
// too.
class SpeakersTest : public AppModelFixture {
protected:
    // Two voices in every recording; held at the gate while `hold` is set.
    class Engine final : public SpeakerDiarizationEngine {
    public:
        explicit Engine(SpeakersTest& test) : test_(test) {}
        // The stop token is ignored, so a cancelled run stays in here until the gate opens. The
        // count goes up before the wait: a test that sees `diarized == 1` knows the run has
        // reached the engine.
        std::vector<SpeakerSegment> diarize(std::span<const float>, std::stop_token) override {
            ++test_.diarized;
            if (test_.hold) test_.gate.wait();
            return {{"S1", 0.0, 0.5, std::nullopt}, {"S2", 0.5, 1.0, 0.9f}};
        }

    private:
        SpeakersTest& test_;
    };

    void SetUp() override {
        // Assigned before the base setup runs, so that whatever it builds finds this factory
        // already in place.
        speakerEngines = [this](SpeakerEngine engine) -> std::unique_ptr<SpeakerDiarizationEngine> {
            // Null stands for an engine that cannot be had; the nemotron3 test gets its
            // unavailable error this way.
            if (engine != SpeakerEngine::offlineVBx) return nullptr;
            return std::make_unique<Engine>(*this);
        };
        AppModelFixture::SetUp();
    }
    // Frees an engine still waiting when a failed ASSERT left its test early. Setting a promise
    // twice throws std::future_error, so a test that has opened the gate itself must replace
    // `release` before it ends.
    void TearDown() override { release.set_value(); }

    void analyze(const UUID& id) { run(model->analyzeSpeakers(id)); }
    // The ids come in stored order, so comparing the list checks the order as well as the
    // selection.
    std::vector<std::string> analysedArtifacts(const UUID& id) {
        std::vector<std::string> found;
        for (const SpeakerAnalysis& analysis : meeting(id).speakerAnalyses) found.push_back(analysis.audioArtifactID.text());
        return found;
    }

    std::atomic<int> diarized = 0;
    std::atomic<bool> hold = false;
    std::promise<void> release;
    // Taken from `release`, which must therefore be declared first. It keeps the first promise's
    // state: once opened it stays open, even after `release` is replaced.
    std::shared_future<void> gate = release.get_future().share();
};

TEST_F(SpeakersTest, CandidatesSkipTheCallMicrophoneAndAudioThatIsGone) {
    // Four recordings, one candidate: the microphone does not count for this call, the third is
    // marked removed and the fourth has lost its file, which leaves the second.
    const UUID call = newMeeting();
    addRecording(call, Source::microphone, 0.1f);
    const AudioArtifact system = addRecording(call, Source::system, 0.1f);
    addRecording(call, Source::system, 0.1f);
    // `back()` is the recording just added, so the change has to follow its own addRecording
    // directly.
    change(call, [&](Meeting& m) { m.audio.back().removedAt = Timestamp(10); });
    const AudioArtifact missing = addRecording(call, Source::system, 0.1f);
    std::filesystem::remove(*store->repository().audioURL(meeting(call), missing));
    const std::vector<AudioArtifact> candidates = model->speakerAnalysisCandidates(meeting(call));
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].id, system.id);

    // A call on another device: the microphone heard everybody.
    const UUID elsewhere = newMeeting(MeetingCaptureMode::otherDevice);
    const AudioArtifact microphone = addRecording(elsewhere, Source::microphone, 0.1f);
    const std::vector<AudioArtifact> heard = model->speakerAnalysisCandidates(meeting(elsewhere));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].id, microphone.id);
}

TEST_F(SpeakersTest, WithoutACandidateTheRunIsRefusedWithItsReason) {
    const UUID microphoneOnly = newMeeting();
    addRecording(microphoneOnly, Source::microphone, 0.1f);
    analyze(microphoneOnly);
    EXPECT_EQ(model->speakerAnalysisError.get(), std::string(AppModel::microphoneOnlySaved));
    EXPECT_EQ(model->speakerAnalysisErrorID.get(), microphoneOnly);

    const UUID removed = newMeeting();
    addRecording(removed, Source::system, 0.1f);
    change(removed, [](Meeting& m) { m.audio.back().removedAt = Timestamp(10); });
    analyze(removed);
    EXPECT_EQ(model->speakerAnalysisError.get(), std::string(AppModel::noRecordingToAnalyze));
    EXPECT_EQ(model->speakerAnalysisErrorID.get(), removed);
    EXPECT_EQ(diarized, 0);
    EXPECT_FALSE(model->speakerAnalysisID.get());
}

TEST_F(SpeakersTest, EachRecordingIsSeparatedInTurnAndStoredAsItFinishes) {
    const UUID id = newMeeting();
    const AudioArtifact first = addRecording(id, Source::system, 0.1f);
    const AudioArtifact second = addRecording(id, Source::imported, 0.1f);
    std::vector<std::optional<SpeakerAnalysisProgress>> shown;
    Subscription watching =
        model->speakerAnalysisProgress.observe([&](const std::optional<SpeakerAnalysisProgress>& p) { shown.push_back(p); });
    // Left from before, to show that a successful run clears it.
    model->speakerAnalysisError.set("An earlier failure");
    const std::int64_t version = model->speakerModels().modelsVersion.get();
    analyze(id);

    const std::string separating = "Separating voices on this computer: recording ";
    // The fraction is recordings finished over recordings to do: 0/2 = 0.0 while the first runs,
    // 1/2 = 0.5 while the second does. Nothing reports 1.0; the progress is cleared instead.
    EXPECT_EQ(shown, (std::vector<std::optional<SpeakerAnalysisProgress>>{
                         SpeakerAnalysisProgress{SpeakerModelProgress::loadingMessage(SpeakerEngine::offlineVBx)},
                         SpeakerAnalysisProgress{separating + "1 of 2\u2026", 0.0},
                         SpeakerAnalysisProgress{separating + "2 of 2\u2026", 0.5},
                         std::nullopt}));
    EXPECT_EQ(analysedArtifacts(id), (std::vector<std::string>{first.id.text(), second.id.text()}));
    const SpeakerAnalysis& analysis = meeting(id).speakerAnalyses[0];
    EXPECT_EQ(analysis.engine, "offlineVBx");
    EXPECT_EQ(analysis.turns.size(), 2u);
    EXPECT_FALSE(model->speakerAnalysisError.get());
    EXPECT_FALSE(model->speakerAnalysisID.get());
    // The standard engine needs no download, so the models on disk did not change.
    EXPECT_EQ(model->speakerModels().modelsVersion.get(), version);
}

TEST_F(SpeakersTest, AFailedRecordingIsNamedAndTheOthersAreStored) {
    const UUID id = newMeeting();
    const AudioArtifact first = addRecording(id, Source::system, 0.1f);
    // Added without a level, this is the recording whose analysis fails. It sits between two good
    // ones to show that the run goes on after it.
    addRecording(id, Source::system, std::nullopt);
    // Segments count from zero and the message from one, so segment 1 is named "System part 2".
    change(id, [](Meeting& m) { m.audio.back().segment = 1; });
    const AudioArtifact third = addRecording(id, Source::system, 0.1f);
    change(id, [](Meeting& m) { m.audio.back().label = "Room mic"; });
    analyze(id);
    EXPECT_EQ(analysedArtifacts(id), (std::vector<std::string>{first.id.text(), third.id.text()}));
    const std::string error = model->speakerAnalysisError.get().value_or("");
    EXPECT_TRUE(error.starts_with("Could not analyze System part 2: ")) << error;
    EXPECT_TRUE(error.ends_with(". Other recordings were saved. Play the affected file, then recheck.")) << error;
    EXPECT_EQ(model->speakerAnalysisErrorID.get(), id);
}

TEST_F(SpeakersTest, AStopBeforeTheEngineIsReadySaysNothingAndAStopDuringSeparationSaysSo) {
    const UUID id = newMeeting();
    addRecording(id, Source::system, 0.1f);
    model->startSpeakerAnalysis(id);
    // The loop has not run since the start, so the stop arrives before any recording reaches the
    // engine.
    model->cancelSpeakerAnalysis();
    loop.runUntilIdle();
    EXPECT_FALSE(model->speakerAnalysisError.get());
    EXPECT_EQ(diarized, 0);

    hold = true;
    model->startSpeakerAnalysis(id);
    settle([&] { return diarized == 1; });
    // One run at a time, and no model download beside it.
    model->startSpeakerAnalysis(id);
    model->speakerModels().start(SpeakerEngine::offlineVBx);
    EXPECT_FALSE(model->speakerModels().download.get());
    model->cancelSpeakerAnalysis();
    // The cancel alone cannot end the run while the engine waits. Its result comes after the stop
    // and is not stored.
    release.set_value();
    settle([&] { return !model->speakerAnalysisID.get(); });
    release = {};
    EXPECT_EQ(model->speakerAnalysisError.get(), std::string(AppModel::speakerAnalysisStopped));
    EXPECT_TRUE(meeting(id).speakerAnalyses.empty());
    EXPECT_EQ(diarized, 1);
}

TEST_F(SpeakersTest, AMeetingDeletedDuringTheRunEndsItQuietly) {
    const UUID id = newMeeting();
    addRecording(id, Source::system, 0.1f);
    // The second recording makes the early end visible: a run that carried on after the deletion
    // would bring `diarized` to 2.
    addRecording(id, Source::system, 0.1f);
    hold = true;
    model->startSpeakerAnalysis(id);
    settle([&] { return diarized == 1; });
    ASSERT_TRUE(store->remove(id));
    release.set_value();
    settle([&] { return !model->speakerAnalysisID.get(); });
    release = {};
    EXPECT_FALSE(model->speakerAnalysisError.get());
    EXPECT_EQ(diarized, 1);
}

TEST_F(SpeakersTest, NothingRunsBesideRecordingOrProcessing) {
    const UUID id = newMeeting();
    addRecording(id, Source::system, 0.1f);
    // The recording is a valid candidate, so it is the busy id that refuses this run. The id is
    // cleared again so that the second refusal rests on the active recording alone. Neither
    // refusal sets an error.
    model->busyID.set(id);
    analyze(id);
    model->busyID.set(std::nullopt);
    startRecording(newMeeting());
    analyze(id);
    EXPECT_EQ(diarized, 0);
    EXPECT_FALSE(model->speakerAnalysisError.get());
}

TEST_F(SpeakersTest, AnEngineThatCannotBePreparedSaysWhyAndCountsTheModelsAgain) {
    EXPECT_EQ(model->speakerEngineForFindSpeakers(), SpeakerEngine::offlineVBx);
    settings([](AppSettings& s) { s.device.speakerEngine = SpeakerEnginePreference::nemotron3; });
    EXPECT_EQ(model->speakerEngineForFindSpeakers(), SpeakerEngine::nemotron3);
    const UUID id = newMeeting();
    addRecording(id, Source::system, 0.1f);
    const std::int64_t version = model->speakerModels().modelsVersion.get();
    analyze(id);
    const SpeakerDiarizationError unavailable{SpeakerDiarizationError::Kind::unavailable, SpeakerEngine::nemotron3, {}};
    EXPECT_EQ(model->speakerAnalysisError.get(),
              SpeakerModelProgress::failureMessage(SpeakerEngine::nemotron3, unavailable.message()));
    // A failed preparation raises the version by one, unlike the successful run with the standard
    // engine, which leaves it as it was.
    EXPECT_EQ(model->speakerModels().modelsVersion.get(), version + 1);
    EXPECT_TRUE(meeting(id).speakerAnalyses.empty());
    EXPECT_FALSE(model->speakerAnalysisProgress.get());
}

}  // namespace
}  // namespace nolt::test
