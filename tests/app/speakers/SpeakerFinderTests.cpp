// Find speakers: which recordings are analysed (their files looked at off the test's thread),
// the refusals, the run's progress, failures and stops, and what is stored per recording.
#include "app/speakers/SpeakerFinder.h"

#include <atomic>
#include <future>
#include <optional>
#include <thread>

#include "app/pipeline/AppModelFixture.h"
#include "app/speakers/SpeakerModelProgress.h"
#include "core/storage/StorageTestSupport.h"

namespace nolt::test {
namespace {

// Runs a SpeakerFinder against the fixture's store and model, with a stub engine in place of real
// voice separation. SetUp() wires the finder to the loop, the store, a file watch and a factory
// that makes the stub; a test then adds recordings, starts a run and reads what was published and
// stored. Engine calls are counted in `diarized` and can be held at `gate`, which lets a test act
// in the middle of a run. Whoever sets `hold` must also set `release`, or the run never ends.
// Reads of the disk pass through `looks`, which tells the test's thread from the others.
class SpeakerFinderTest : public AppModelFixture {
protected:
    // Two voices in every recording; held at the gate while `hold` is set.
    class Engine final : public SpeakerDiarizationEngine {
    public:
        explicit Engine(SpeakerFinderTest& test) : test_(test) {}
        std::vector<SpeakerSegment> diarize(std::span<const float>, std::stop_token) override {
            // Counted before the wait below, so a test can see that the engine was entered while
            // it is still held.
            ++test_.diarized;
            // Wakes a settle() that waits for the count: nothing else reaches the loop meanwhile.
            test_.loop.post([] {});
            // The stop token is ignored, so a cancelled run stays here until the test sets
            // `release`.
            if (test_.hold) test_.gate.wait();
            // The same two turns whatever the audio, which is why a stored analysis is expected to
            // hold 2 turns.
            return {{"S1", 0.0, 0.5, std::nullopt}, {"S2", 0.5, 1.0, 0.9f}};
        }

    private:
        // Borrowed: engines made within one test share the fixture's counter, flag and gate.
        SpeakerFinderTest& test_;
    };

    void SetUp() override {
        // First, because the store and the model dereferenced below come from the base fixture.
        AppModelFixture::SetUp();
        // Built before the finder, which is handed a reference to it.
        recordingFiles.emplace(loop, services.workers, looked, *store);
        finder.emplace(SpeakerFinder::Services{
            .loop = loop,
            .store = *store,
            .recordingFiles = *recordingFiles,
            .audio = audioFiles,
            .model = *model,
            .engines = [this](SpeakerEngine engine) -> std::unique_ptr<SpeakerDiarizationEngine> {
                // Other engines come back null, which is how the last test gets a preparation that
                // fails.
                if (engine != SpeakerEngine::offlineVBx) return nullptr;
                return std::make_unique<Engine>(*this);
            }});
    }
    // Frees an engine still held when a test ends early. A promise can be set only once, so a test
    // that sets it itself must put a fresh one in its place, or this line throws.
    void TearDown() override { release.set_value(); }

    // Takes a run from start to end before returning; tests that have to act in the middle use
    // startSpeakerAnalysis() with settle() instead.
    void analyze(const UUID& id) { run(finder->analyzeSpeakers(id)); }
    // The candidates of `id` once a look that changes them has ended.
    std::vector<AudioArtifact> candidatesOnceLooked(const UUID& id) {
        // Read before the question is asked, since asking is what starts the look. Use this only
        // where the look alters the answer: otherwise the count stays as it is and the wait below
        // is never satisfied.
        const std::uint64_t before = finder->speakerCandidateChanges().get();
        (void)finder->speakerAnalysisCandidates(meeting(id));
        settle([&] { return finder->speakerCandidateChanges().get() != before; });
        return finder->speakerAnalysisCandidates(meeting(id));
    }
    // Keeps the stored order, so comparing the result also checks the order in which recordings
    // were saved.
    std::vector<std::string> analysedArtifacts(const UUID& id) {
        std::vector<std::string> found;
        for (const SpeakerAnalysis& analysis : meeting(id).speakerAnalyses)
            found.push_back(analysis.audioArtifactID.text());
        return found;
    }

    // Atomic, like `hold`, because the engine runs off the test's thread while the test reads and
    // writes them.
    std::atomic<int> diarized = 0;
    std::atomic<bool> hold = false;
    std::promise<void> release;
    // Shared, so more than one engine call can wait on it. It stays tied to the first promise:
    // once that is set the gate stays open, even after `release` is replaced.
    std::shared_future<void> gate = release.get_future().share();
    // What the finder reads of the disk, and from which threads.
    HookedFileSystem looked{services.files};
    // Declared after `looked`, which it wraps.
    LooksByThread looks{looked};
    std::optional<MeetingFileWatch> recordingFiles;
    // Declared last and so destroyed first, while the watch it was given still exists.
    std::optional<SpeakerFinder> finder;
};

TEST_F(SpeakerFinderTest, CandidatesSkipTheCallMicrophoneAndAudioThatIsGone) {
    const UUID call = newMeeting();
    addRecording(call, Source::microphone, 0.1f);
    const AudioArtifact system = addRecording(call, Source::system, 0.1f);
    addRecording(call, Source::system, 0.1f);
    // Gone by its record: the entry is marked as removed, whatever is on disk.
    change(call, [&](Meeting& m) { m.audio.back().removedAt = Timestamp(10); });
    const AudioArtifact missing = addRecording(call, Source::system, 0.1f);
    // Gone by its file: the record still looks whole, so only a look at the disk can tell. Of the
    // four recordings just `system` is left.
    std::filesystem::remove(*store->repository().audioURL(meeting(call), missing));
    const std::vector<AudioArtifact> candidates = candidatesOnceLooked(call);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].id, system.id);

    // A call on another device: the microphone heard everybody.
    const UUID elsewhere = newMeeting(MeetingCaptureMode::otherDevice);
    const AudioArtifact microphone = addRecording(elsewhere, Source::microphone, 0.1f);
    const std::vector<AudioArtifact> heard = candidatesOnceLooked(elsewhere);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].id, microphone.id);
    EXPECT_EQ(looks.on(std::this_thread::get_id()), 0);
    // Shows that looks were counted at all; without it the zero above could come from a hook that
    // sees nothing.
    EXPECT_GT(looks.elsewhere(std::this_thread::get_id()), 0);
}

TEST_F(SpeakerFinderTest, TheCandidatesFollowTheFilesOnDiskWithoutTheCallerWaitingOnIt) {
    const UUID id = newMeeting();
    const AudioArtifact first = addRecording(id, Source::system, 0.1f);
    const AudioArtifact second = addRecording(id, Source::imported, 0.1f);
    // Before the first look ends nothing is known; the caller never reads the disk.
    EXPECT_TRUE(finder->speakerAnalysisCandidates(meeting(id)).empty());
    EXPECT_EQ(candidatesOnceLooked(id).size(), 2u);
    // Another meeting asked about in between keeps its own answer.
    const UUID other = newMeeting();
    addRecording(other, Source::system, 0.1f);
    EXPECT_EQ(candidatesOnceLooked(other).size(), 1u);
    EXPECT_EQ(finder->speakerAnalysisCandidates(meeting(id)).size(), 2u);

    // A file gone on disk: the answer stands until a look is due, and the look after says so.
    std::filesystem::remove(*store->repository().audioURL(meeting(id), second));
    EXPECT_EQ(finder->speakerAnalysisCandidates(meeting(id)).size(), 2u);
    // Makes a look due, but it is the next question that starts it.
    loop.advance(MeetingFileWatch::audioCheckInterval);
    const std::vector<AudioArtifact> left = candidatesOnceLooked(id);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, first.id);
    // A recording added is looked at at once, what was found meanwhile still answering.
    const AudioArtifact third = addRecording(id, Source::system, 0.1f);
    // Still 1: the answer holds `first` alone until the new look ends. Then it is 2, `first` and
    // `third`, as the file of `second` stays gone.
    EXPECT_EQ(finder->speakerAnalysisCandidates(meeting(id)).size(), 1u);
    settle([&] { return finder->speakerAnalysisCandidates(meeting(id)).size() == 2u; });
    EXPECT_EQ(finder->speakerAnalysisCandidates(meeting(id)).back().id, third.id);
    EXPECT_EQ(looks.on(std::this_thread::get_id()), 0);
}

TEST_F(SpeakerFinderTest, WithoutACandidateTheRunIsRefusedWithItsReason) {
    // A microphone recording alone and a removed recording each get their own reason, so the two
    // cases expect different texts.
    const UUID microphoneOnly = newMeeting();
    addRecording(microphoneOnly, Source::microphone, 0.1f);
    analyze(microphoneOnly);
    EXPECT_EQ(finder->speakerAnalysisError.get(), std::string(SpeakerFinder::microphoneOnlySaved));
    EXPECT_EQ(finder->speakerAnalysisErrorID.get(), microphoneOnly);

    const UUID removed = newMeeting();
    addRecording(removed, Source::system, 0.1f);
    change(removed, [](Meeting& m) { m.audio.back().removedAt = Timestamp(10); });
    analyze(removed);
    EXPECT_EQ(finder->speakerAnalysisError.get(), std::string(SpeakerFinder::noRecordingToAnalyze));
    EXPECT_EQ(finder->speakerAnalysisErrorID.get(), removed);
    // Both runs were refused before an engine was entered, and the mark of a running analysis is
    // empty again.
    EXPECT_EQ(diarized, 0);
    EXPECT_FALSE(model->speakerAnalysisID.get());
}

TEST_F(SpeakerFinderTest, EachRecordingIsSeparatedInTurnAndStoredAsItFinishes) {
    const UUID id = newMeeting();
    const AudioArtifact first = addRecording(id, Source::system, 0.1f);
    const AudioArtifact second = addRecording(id, Source::imported, 0.1f);
    std::vector<std::optional<SpeakerAnalysisProgress>> shown;
    Subscription watching = finder->speakerAnalysisProgress.observe(
        [&](const std::optional<SpeakerAnalysisProgress>& p) { shown.push_back(p); });
    // Left over on purpose: a run that succeeds must clear it, as checked below.
    finder->speakerAnalysisError.set("An earlier failure");
    const std::int64_t version = finder->speakerModels().modelsVersion.get();
    analyze(id);

    const std::string separating = "Separating voices on this computer: recording ";
    // The fraction is the recordings finished out of all: 0 of 2 gives 0.0 while the first is
    // separated, 1 of 2 gives 0.5 for the second. The empty value at the end takes the progress
    // away.
    EXPECT_EQ(shown, (std::vector<std::optional<SpeakerAnalysisProgress>>{
                         SpeakerAnalysisProgress{SpeakerModelProgress::loadingMessage(SpeakerEngine::offlineVBx)},
                         SpeakerAnalysisProgress{separating + "1 of 2\u2026", 0.0},
                         SpeakerAnalysisProgress{separating + "2 of 2\u2026", 0.5}, std::nullopt}));
    EXPECT_EQ(analysedArtifacts(id), (std::vector<std::string>{first.id.text(), second.id.text()}));
    const SpeakerAnalysis& analysis = meeting(id).speakerAnalyses[0];
    EXPECT_EQ(analysis.engine, "offlineVBx");
    EXPECT_EQ(analysis.turns.size(), 2u);
    EXPECT_FALSE(finder->speakerAnalysisError.get());
    EXPECT_FALSE(model->speakerAnalysisID.get());
    // The standard engine needs no download, so the models on disk did not change.
    EXPECT_EQ(finder->speakerModels().modelsVersion.get(), version);
}

TEST_F(SpeakerFinderTest, AFailedRecordingIsNamedAndTheOthersAreStored) {
    const UUID id = newMeeting();
    const AudioArtifact first = addRecording(id, Source::system, 0.1f);
    // The nullopt makes this the one recording of three that fails.
    addRecording(id, Source::system, std::nullopt);
    // Segments count from zero, so segment 1 is called "part 2" in the message.
    change(id, [](Meeting& m) { m.audio.back().segment = 1; });
    const AudioArtifact third = addRecording(id, Source::system, 0.1f);
    change(id, [](Meeting& m) { m.audio.back().label = "Room mic"; });
    analyze(id);
    EXPECT_EQ(analysedArtifacts(id), (std::vector<std::string>{first.id.text(), third.id.text()}));
    // A missing error becomes an empty text, which fails the checks below instead of reading an
    // empty optional.
    const std::string error = finder->speakerAnalysisError.get().value_or("");
    // Only the start and the end are compared; between them stands the failure's own reason.
    EXPECT_TRUE(error.starts_with("Could not analyze System part 2: ")) << error;
    EXPECT_TRUE(error.ends_with(". Other recordings were saved. Play the affected file, then recheck.")) << error;
    EXPECT_EQ(finder->speakerAnalysisErrorID.get(), id);
}

TEST_F(SpeakerFinderTest, AStopBeforeTheEngineIsReadySaysNothingAndAStopDuringSeparationSaysSo) {
    const UUID id = newMeeting();
    addRecording(id, Source::system, 0.1f);
    finder->startSpeakerAnalysis(id);
    // Cancelled before the loop has run a step, so the engine is not entered and there is nothing
    // to report.
    finder->cancelSpeakerAnalysis();
    loop.runUntilIdle();
    EXPECT_FALSE(finder->speakerAnalysisError.get());
    EXPECT_EQ(diarized, 0);

    hold = true;
    finder->startSpeakerAnalysis(id);
    // From here the engine is held at the gate, in the middle of the separation.
    settle([&] { return diarized == 1; });
    // One run at a time, and no model download beside it.
    finder->startSpeakerAnalysis(id);
    finder->speakerModels().start(SpeakerEngine::offlineVBx);
    EXPECT_FALSE(finder->speakerModels().download.get());
    finder->cancelSpeakerAnalysis();
    // Needed after the cancel, as the held engine does not watch its stop token.
    release.set_value();
    settle([&] { return !model->speakerAnalysisID.get(); });
    // A fresh promise, so that TearDown() can set it without throwing.
    release = {};
    EXPECT_EQ(finder->speakerAnalysisError.get(), std::string(SpeakerFinder::speakerAnalysisStopped));
    // The engine did return its turns after the stop, and they were dropped.
    EXPECT_TRUE(meeting(id).speakerAnalyses.empty());
    // The second start, made while the run was going, did not reach the engine.
    EXPECT_EQ(diarized, 1);
}

TEST_F(SpeakerFinderTest, AMeetingDeletedDuringTheRunEndsItQuietly) {
    const UUID id = newMeeting();
    addRecording(id, Source::system, 0.1f);
    // The second recording gives the run something to go on with: a run that missed the deletion
    // would count 2 below.
    addRecording(id, Source::system, 0.1f);
    hold = true;
    finder->startSpeakerAnalysis(id);
    settle([&] { return diarized == 1; });
    ASSERT_TRUE(store->remove(id));
    release.set_value();
    settle([&] { return !model->speakerAnalysisID.get(); });
    release = {};
    EXPECT_FALSE(finder->speakerAnalysisError.get());
    EXPECT_EQ(diarized, 1);
}

TEST_F(SpeakerFinderTest, NothingRunsBesideRecordingOrProcessing) {
    const UUID id = newMeeting();
    addRecording(id, Source::system, 0.1f);
    model->busyID.set(id);
    analyze(id);
    // Cleared, so that the next refusal can come only from the recording under way.
    model->busyID.set(std::nullopt);
    startRecording(newMeeting());
    analyze(id);
    EXPECT_EQ(diarized, 0);
    // Unlike a meeting without a candidate, this refusal leaves no error.
    EXPECT_FALSE(finder->speakerAnalysisError.get());
}

TEST_F(SpeakerFinderTest, AnEngineThatCannotBePreparedSaysWhyAndCountsTheModelsAgain) {
    EXPECT_EQ(finder->speakerEngineForFindSpeakers(), SpeakerEngine::offlineVBx);
    settings([](AppSettings& s) { s.device.speakerEngine = SpeakerEnginePreference::nemotron3; });
    EXPECT_EQ(finder->speakerEngineForFindSpeakers(), SpeakerEngine::nemotron3);
    const UUID id = newMeeting();
    addRecording(id, Source::system, 0.1f);
    const std::int64_t version = finder->speakerModels().modelsVersion.get();
    analyze(id);
    const SpeakerDiarizationError unavailable{SpeakerDiarizationError::Kind::unavailable, SpeakerEngine::nemotron3, {}};
    EXPECT_EQ(finder->speakerAnalysisError.get(),
              SpeakerModelProgress::failureMessage(SpeakerEngine::nemotron3, unavailable.message()));
    // Counted although the preparation failed.
    EXPECT_EQ(finder->speakerModels().modelsVersion.get(), version + 1);
    EXPECT_TRUE(meeting(id).speakerAnalyses.empty());
    EXPECT_FALSE(finder->speakerAnalysisProgress.get());
}

}  // namespace
}  // namespace nolt::test
