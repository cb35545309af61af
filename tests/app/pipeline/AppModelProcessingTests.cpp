// Processing: the run's guards, the silence check, the transcription of every saved recording,
// the decision to write and the failure path.
#include "AppModelFixture.h"

#include "app/importcenter/ImportProcessingPolicy.h"
#include "support/app/FakeBudgetCheck.h"

namespace nolt::test {
namespace {

using ProcessingTest = AppModelFixture;

// Four recordings go in and two come out at the transcriber: the third is marked removed and the
// fourth is already listed as transcribed. The two left are sent in the order they were added. The
// earlier error is there to show that a run that succeeds clears it.
TEST_F(ProcessingTest, TranscribesEveryRecordingNotYetDoneAndWritesNotes) {
    const UUID id = newMeeting();
    const AudioArtifact microphone = addRecording(id, Source::microphone, 0.1f);
    const AudioArtifact system = addRecording(id, Source::system, 0.1f);
    const AudioArtifact removed = addRecording(id, Source::system, 0.1f);
    const AudioArtifact done = addRecording(id, Source::microphone, 0.1f);
    // The recordings stand in the order they were added, so index 2 is the one called removed.
    change(id, [&](Meeting& m) {
        m.audio[2].removedAt = Timestamp(5);
        m.transcribedArtifactIDs.push_back(done.id);
        m.error = "earlier failure";
    });
    settings([](AppSettings& s) { s.synced.vocabulary = {"Nolt"}; });
    run(model->process(id, true, std::nullopt, false));

    ASSERT_EQ(ai.transcriptions.size(), 2u);
    EXPECT_EQ(ai.transcriptions[0].file, *store->repository().audioURL(meeting(id), microphone));
    EXPECT_EQ(ai.transcriptions[1].file, *store->repository().audioURL(meeting(id), system));
    EXPECT_EQ(ai.transcriptions[0].vocabulary, std::vector<std::string>{"Nolt"});
    const Meeting& processed = meeting(id);
    EXPECT_EQ(processed.transcriptionRecords.size(), 2u);
    EXPECT_EQ(processed.state, Meeting::State::ready);
    EXPECT_FALSE(processed.error);
    // One entry for each paid call: two transcriptions and one writing.
    EXPECT_EQ(processed.aiUsage.size(), 3u);
    EXPECT_FALSE(model->busyID.get());
    EXPECT_EQ(events("transcription.start").size(), 2u);
    EXPECT_EQ(events("transcription.finish").size(), 2u);
    EXPECT_EQ(events("writing.finish").size(), 1u);
    (void)removed;
}

TEST_F(ProcessingTest, ASecondRunWhileBusyChangesNothing) {
    const UUID id = newMeeting();
    const UUID other = newMeeting();
    // Rough notes would give the writer something to work from, so the empty writings below come
    // from the busy guard and not from a lack of material.
    change(other, [](Meeting& m) { m.roughNotes = "Agenda"; });
    // Set by hand, this stands in for a run in progress on the first meeting. The guard covers the
    // whole model, not one meeting: the other meeting is refused too, and comparing it whole shows
    // that not even its state or error was touched.
    model->busyID.set(id);
    const Meeting before = meeting(other);
    run(model->process(other, true, std::nullopt, false));
    EXPECT_EQ(meeting(other), before);
    EXPECT_TRUE(ai.writings.empty());
}

TEST_F(ProcessingTest, QuietRecordingsAreMarkedWithoutAProvider) {
    struct Case {
        std::optional<float> level;
        bool transcribed;
    };
    // The limit itself counts as audible: 0.0019 is marked quiet and 0.002 goes to the
    // transcriber. A recording whose level can't be measured is transcribed as well, so that
    // speech is not dropped on a guess.
    for (const Case& c : std::vector<Case>{{0.0019f, false}, {0.002f, true}, {std::nullopt, true}}) {
        SCOPED_TRACE(c.level ? std::to_string(*c.level) : "unmeasurable");
        ai.transcriptions.clear();
        const UUID id = newMeeting();
        addRecording(id, Source::microphone, c.level);
        // Keeps the writer busy in the quiet case too, which is why one usage entry remains there.
        change(id, [](Meeting& m) { m.roughNotes = "Agenda"; });
        // Events add up over the cases, as they share one fixture, so each case looks only at the
        // difference it made.
        const std::size_t quietBefore = events("transcription.skippedQuiet").size();
        run(model->process(id, true, std::nullopt, false));
        EXPECT_EQ(ai.transcriptions.size(), c.transcribed ? 1u : 0u);
        EXPECT_EQ(events("transcription.skippedQuiet").size() - quietBefore, c.transcribed ? 0u : 1u);
        ASSERT_EQ(meeting(id).transcriptionRecords.size(), 1u);
        EXPECT_EQ(meeting(id).transcriptionRecords[0].foundNoSpeech(), !c.transcribed);
        // Only the writer's call, and the transcriber's when there was one, are paid for.
        EXPECT_EQ(meeting(id).aiUsage.size(), c.transcribed ? 2u : 1u);
    }
}

TEST_F(ProcessingTest, NoSpeechAnswersAreStoredAsNoSpeechWithUsage) {
    const UUID id = newMeeting();
    addRecording(id, Source::microphone, 0.1f);
    addRecording(id, Source::system, 0.1f);
    // Two ways for an engine to find nothing: a result whose text is only white space, here with
    // two empty spans, and the noSpeech error. Both must end as a record without speech and not as
    // a failed run.
    ai.transcriptionAnswers.push_back(TranscriptionResult{.text = " \n ", .timedSpans = {{}, {}}});
    ai.transcriptionAnswers.push_back(std::unexpected(AIError::of(AIError::Kind::noSpeech)));
    run(model->process(id, true, std::nullopt, false));

    const Meeting& processed = meeting(id);
    ASSERT_EQ(processed.transcriptionRecords.size(), 2u);
    EXPECT_TRUE(processed.transcriptionRecords[0].foundNoSpeech());
    EXPECT_TRUE(processed.transcriptionRecords[1].foundNoSpeech());
    // Both calls are counted, also the one that ended in an error. The writer is not asked, so
    // there is no third entry.
    EXPECT_EQ(processed.aiUsage.size(), 2u);
    const std::vector<std::string> finished = events("transcription.finish");
    ASSERT_EQ(finished.size(), 2u);
    // The event tells what the engine returned, not how it was judged: the blank result is logged
    // as speech with its two spans as segments, while its record says that no speech was found.
    EXPECT_NE(finished[0].find("\"result\":\"speech\""), std::string::npos);
    EXPECT_NE(finished[0].find("\"segments\":2"), std::string::npos);
    EXPECT_NE(finished[1].find("\"result\":\"noSpeech\""), std::string::npos);
    // Nothing to write from, but silence was found: ready, no notes, no failure.
    EXPECT_EQ(processed.state, Meeting::State::ready);
    EXPECT_FALSE(processed.error);
    EXPECT_TRUE(ai.writings.empty());
    // Logged once for the run, not once for each of the two recordings.
    EXPECT_EQ(events("transcription.noSpeech").size(), 1u);
}

TEST_F(ProcessingTest, NothingToWriteFromFails) {
    const UUID id = newMeeting();
    // No recording and no rough notes. Unlike a meeting whose recordings were found silent, which
    // ends ready, this one has nothing that explains the missing notes, so the run fails and says
    // so.
    run(model->process(id, true, std::nullopt, false));
    EXPECT_EQ(meeting(id).state, Meeting::State::failed);
    EXPECT_EQ(meeting(id).error, std::string(AppModel::nothingToWrite));
    EXPECT_EQ(events("transcription.failed").size(), 1u);
    EXPECT_FALSE(model->busyID.get());
}

TEST_F(ProcessingTest, LocalOnlyRefusesChoicesThatLeaveThisComputer) {
    const UUID id = newMeeting();
    addRecording(id, Source::microphone, 0.1f);
    const AudioArtifact second = addRecording(id, Source::system, 0.1f);
    // With the first recording already done, only the second is left to transcribe. The list still
    // holding one ID afterwards shows that the refusal kept the earlier entry and added none.
    change(id, [&](Meeting& m) { m.transcribedArtifactIDs.push_back(m.audio[0].id); });
    settings([](AppSettings& s) { s.device.transcription = ModelChoice(AIProvider::openAI, "whisper-1"); });
    // The last argument limits the run to engines on this computer; the chosen OpenAI model is
    // refused before the transcriber is called.
    run(model->process(id, true, std::nullopt, true));
    EXPECT_EQ(meeting(id).state, Meeting::State::failed);
    EXPECT_EQ(meeting(id).error, std::string(ImportProcessingPolicy::pausedMessage));
    EXPECT_EQ(meeting(id).transcribedArtifactIDs.size(), 1u);
    EXPECT_TRUE(ai.transcriptions.empty());
    (void)second;

    // For Ollama the provider alone does not decide: the same model is allowed by its plain name
    // and refused with the Cloud tag.
    EXPECT_FALSE(ImportProcessingPolicy::allowsTranscription(ModelChoice(AIProvider::ollama, "whisper:Cloud")));
    EXPECT_TRUE(ImportProcessingPolicy::allowsTranscription(ModelChoice(AIProvider::ollama, "whisper")));
    EXPECT_TRUE(ImportProcessingPolicy::allowsWriting(ModelChoice(AIProvider::embeddedLlama, "gemma")));
    EXPECT_FALSE(ImportProcessingPolicy::allowsWriting(ModelChoice(AIProvider::anthropic, "claude")));
}

TEST_F(ProcessingTest, AStopBetweenRecordingsKeepsWhatWasTranscribed) {
    const UUID id = newMeeting();
    addRecording(id, Source::microphone, 0.1f);
    addRecording(id, Source::system, 0.1f);
    bool done = false;
    {
        TaskScope scope(loop);
        // The stop arrives while the first recording is being transcribed. That call still returns
        // its text, which is stored, and the run ends before the second recording is sent. The
        // hook refers to the scope, so nothing may transcribe after this block.
        ai.onTranscribe = [&] { scope.stopAll(); };
        scope.spawn(markDone(model->process(id, true, std::nullopt, false), done));
        // The model is also not busy before the run begins, so an empty busyID alone could end the
        // wait too early; a transcription must have been made as well.
        settle([&] { return !model->busyID.get() && !ai.transcriptions.empty(); });
    }
    EXPECT_EQ(ai.transcriptions.size(), 1u);
    EXPECT_EQ(meeting(id).transcribedArtifactIDs.size(), 1u);
    EXPECT_EQ(meeting(id).state, Meeting::State::failed);
    EXPECT_EQ(meeting(id).error, std::string(ProcessingError::cancelledMessage));
}

// A folder where meeting.json belongs: the disk takes no new copy of the meeting.
TEST_F(ProcessingTest, AStopAfterATranscriptThatCouldNotBeSavedDoesNotSayItIsSaved) {
    const UUID id = newMeeting();
    addRecording(id, Source::microphone, 0.1f);
    addRecording(id, Source::system, 0.1f);
    const std::filesystem::path document = store->repository().directory(id) / "meeting.json";
    {
        TaskScope scope(loop);
        bool done = false;
        ai.onTranscribe = [&] {
            // A save on the writer's thread may put the file back between the two steps.
            std::error_code inTheWay;
            // create_directories returns true only when it made the folder. If the file is back,
            // it returns false and reports through the error code instead of throwing, and the
            // loop removes the file and tries again.
            do {
                std::filesystem::remove(document);
            } while (!std::filesystem::create_directories(document, inTheWay));
            // A folder with something in it can't be taken away by a plain remove, so the obstacle
            // lasts until the test clears it.
            writeFile(document / "in-the-way", "x");
            scope.stopAll();
        };
        scope.spawn(markDone(model->process(id, true, std::nullopt, false), done));
        settle([&] { return !model->busyID.get() && !ai.transcriptions.empty(); });
    }
    // The transcript is kept in memory although the disk refused it; isSaved tells the two apart.
    EXPECT_EQ(meeting(id).transcribedArtifactIDs.size(), 1u);
    EXPECT_FALSE(store->isSaved(id));
    // The sentence says only that processing stopped, with no word of a saved transcript, since at
    // this point the disk has none.
    EXPECT_EQ(meeting(id).error, "Processing stopped. Use this meeting\u2019s processing button to try again.");

    std::filesystem::remove_all(document);
    // With the folder gone, the pending save is tried again. Finding the recording's ID in the
    // file proves that the transcript's entry reached the disk and was not only marked as saved.
    store->flushPendingSaves();
    EXPECT_TRUE(store->isSaved(id));
    EXPECT_NE(readFile(document).find(meeting(id).transcribedArtifactIDs.front().text()), std::string::npos);
}

TEST_F(ProcessingTest, AStopDuringATranscriptionEndsTheRunAsStopped) {
    const UUID id = newMeeting();
    addRecording(id, Source::microphone, 0.1f);
    // The engine's own word for the stop.
    ai.transcriptionAnswers.push_back(std::unexpected(AIError::transport(HTTPError::of(HTTPError::Kind::cancelled))));
    {
        TaskScope scope(loop);
        // The stop and the engine's cancelled error come together. The run must report the stop
        // and not a transport failure. As the call gave no text, the recording stays
        // untranscribed, unlike one whose call finished after the stop.
        ai.onTranscribe = [&] { scope.stopAll(); };
        bool done = false;
        scope.spawn(markDone(model->process(id, true, std::nullopt, false), done));
        settle([&] { return !model->busyID.get() && !ai.transcriptions.empty(); });
    }
    EXPECT_TRUE(meeting(id).transcribedArtifactIDs.empty());
    EXPECT_EQ(meeting(id).state, Meeting::State::failed);
    EXPECT_EQ(meeting(id).error, std::string(ProcessingError::cancelledMessage));
}

TEST_F(ProcessingTest, AMeetingDeletedDuringTheRunEndsItQuietly) {
    const UUID id = newMeeting();
    addRecording(id, Source::microphone, 0.1f);
    addRecording(id, Source::system, 0.1f);
    ai.onTranscribe = [&] {
        // The hook would run again for a second recording. Removing only while the store has the
        // meeting keeps such a call from failing here, and lets the count below report it.
        if (store->meeting(id)) {
            ASSERT_TRUE(store->remove(id));
        }
    };
    run(model->process(id, true, std::nullopt, false));
    // Only the model, the fake and the events are looked at from here on: the fixture's meeting()
    // dereferences what the store returns, which is null once the meeting is removed.
    EXPECT_FALSE(model->busyID.get());
    EXPECT_EQ(ai.transcriptions.size(), 1u);
    EXPECT_TRUE(events("transcription.failed").empty());
    EXPECT_TRUE(events("writing.failed").empty());
}

TEST_F(ProcessingTest, ATranscriberErrorFailsTheRunWithItsSentence) {
    const UUID id = newMeeting();
    addRecording(id, Source::microphone, 0.1f);
    // The error's own message becomes the meeting's error word for word, and the event carries its
    // domain.
    ai.transcriptionAnswers.push_back(std::unexpected(AIError::missingKey(AIProvider::groq)));
    run(model->process(id, true, std::nullopt, false));
    EXPECT_EQ(meeting(id).state, Meeting::State::failed);
    EXPECT_EQ(meeting(id).error, AIError::missingKey(AIProvider::groq).message());
    ASSERT_EQ(events("transcription.failed").size(), 1u);
    EXPECT_NE(events("transcription.failed")[0].find("\"errorDomain\":\"nolt.ai\""), std::string::npos);
}

// A recording reached by a ".." path or through a link leading out of the meeting's folder is
// never opened: the run stops with the sentence that says why, before any engine is asked.
TEST_F(ProcessingTest, ARecordingOutsideTheMeetingsFolderIsRefusedUnread) {
    const std::filesystem::path outside = scratch / "outside";
    std::filesystem::create_directories(outside);
    // The target exists, so the refusal of the link can't come from a missing file.
    writeFile(outside / "escape.m4a", "outside");
    struct Case {
        std::string name;
        std::function<void(const UUID&)> place;
    };
    const Case cases[] = {
        {"a .. path",
         [&](const UUID& id) {
             change(id, [](Meeting& m) {
                 AudioArtifact escape;
                 escape.relativePath = "../../../outside/escape.m4a";
                 m.audio.push_back(escape);
             });
         }},
        {"a symbolic link",
         [&](const UUID& id) {
             AudioArtifact linked;
             linked.relativePath = "linked.m4a";
             change(id, [&](Meeting& m) { m.audio.push_back(linked); });
             const std::filesystem::path folder = store->repository().directory(id);
             // The link needs its parent folder; the call changes nothing if the folder is already
             // there.
             std::filesystem::create_directories(folder);
             std::filesystem::create_symlink(outside / "escape.m4a", folder / "linked.m4a");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ai.transcriptions.clear();
        const UUID id = newMeeting();
        // Added before the bad recording, so the run reaches it first.
        const AudioArtifact inside = addRecording(id, Source::microphone, 0.1f);
        c.place(id);
        run(model->process(id, true, std::nullopt, false));
        EXPECT_EQ(meeting(id).state, Meeting::State::failed);
        EXPECT_EQ(meeting(id).error, std::string(ProcessingError::outsideRecordingMessage));
        // The one transcription belongs to the recording inside the folder. The run then stops at
        // the next one, and the writer is not asked even though a transcript is at hand.
        ASSERT_EQ(ai.transcriptions.size(), 1u);
        EXPECT_EQ(ai.transcriptions[0].file, *store->repository().audioURL(meeting(id), inside));
        EXPECT_TRUE(ai.writings.empty());
        EXPECT_FALSE(model->busyID.get());
    }
    EXPECT_EQ(test::readFile(outside / "escape.m4a"), "outside");
}

TEST_F(ProcessingTest, RetryTranscribesARecordingJudgedSilent) {
    const UUID id = newMeeting();
    const AudioArtifact quiet = addRecording(id, Source::microphone, 0.0f);
    // A retry needs a recording already judged: without a record it does nothing, as the next line
    // shows.
    run(model->retryTranscription(quiet, id));
    EXPECT_TRUE(meeting(id).transcriptionRecords.empty());

    run(model->process(id, true, std::nullopt, false));
    ASSERT_TRUE(meeting(id).transcriptionRecords.at(0).foundNoSpeech());
    EXPECT_TRUE(ai.transcriptions.empty());
    // The retry passes over the silence check: the level is still 0.0, yet the transcriber is
    // called this time. The new record takes the place of the silent one, so the count stays at
    // one.
    run(model->retryTranscription(quiet, id));
    EXPECT_EQ(ai.transcriptions.size(), 1u);
    ASSERT_EQ(meeting(id).transcriptionRecords.size(), 1u);
    EXPECT_FALSE(meeting(id).transcriptionRecords[0].foundNoSpeech());
}

TEST_F(ProcessingTest, WithoutTranscribingOnlyTheNotesAreWritten) {
    const UUID id = newMeeting();
    addRecording(id, Source::microphone, 0.1f);
    change(id, [](Meeting& m) { m.roughNotes = "Agenda"; });
    // The second argument turns transcription off. The untranscribed recording does not hold up
    // the notes, which are written from the rough notes alone.
    run(model->process(id, false, std::nullopt, false));
    EXPECT_TRUE(ai.transcriptions.empty());
    EXPECT_EQ(ai.writings.size(), 1u);
    EXPECT_EQ(meeting(id).state, Meeting::State::ready);
}

TEST_F(ProcessingTest, ADeclinedBudgetFailsWithItsSentence) {
    const UUID id = newMeeting();
    addRecording(id, Source::microphone, 0.1f);
    FakeBudgetCheck budget;
    // The check answers with a ready error. The run takes its sentence as it stands and ends
    // before the paid call it was asked about.
    budget.answer = ProcessingError::budgetPaused("Paused before calling OpenAI.");
    model->budgetCheck.set(budget);
    run(model->process(id, true, std::nullopt, false));
    EXPECT_EQ(meeting(id).error, "Paused before calling OpenAI.");
    EXPECT_TRUE(ai.transcriptions.empty());
}

}  // namespace
}  // namespace nolt::test
