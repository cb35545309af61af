// The actions offered to the desktop's automation over the real app model, store and capture
// (scripted sources): their answers and refusals as the person reads them.
#include "app/assistant/MeetingIntentService.h"

#include <atomic>
#include <thread>

#include "app/shell/ShellModelFixture.h"
#include "support/app/BlankMeetingGists.h"
#include "core/index/SQLiteDatabase.h"
#include "core/storage/StorageTestSupport.h"

namespace nolt::test {
namespace {

using Answer = MeetingIntentService::Answer;

// Wires the service to the fixture's model, store, shell and workers, but hands it a wrapped file
// system of its own, so that a test can tell which thread the service reads the library on. The
// other members build the library states the queries are asked about.
class MeetingIntentServiceTest : public ShellModelFixture {
protected:
    void SetUp() override {
        ShellModelFixture::SetUp();
        // Set before the service is made, so a file the service opened while being constructed
        // would count too.
        files.afterOpenForReading = [this](const std::filesystem::path&) {
            // The hook runs on whichever thread opens the file, so comparing ids here tells a
            // worker's read from one that would block the interface. The flag is only ever raised,
            // so one bad read anywhere in a test stays visible to its end.
            if (std::this_thread::get_id() == mainThread) readOnMainThread = true;
        };
        intents =
            std::make_unique<MeetingIntentService>(loop, MeetingIntentService::Services{.model = *model,
                                                                                        .store = *store,
                                                                                        .drafts = *shell,
                                                                                        .files = files,
                                                                                        .window = raiser,
                                                                                        .gists = gists,
                                                                                        .workers = services.workers});
    }
    void TearDown() override {
        // The service was handed the model, store and shell of the fixture, so it has to go before
        // the fixture takes those down.
        intents.reset();
        ShellModelFixture::TearDown();
    }

    // Turns an operation with a result into a Task<void> that the loop can run. The operation is
    // moved into the coroutine's own frame, while the answer is a reference and must outlive the
    // run; awaited() keeps it on its stack until then.
    static Task<void> into(Task<Answer> operation, Answer& answer) { answer = co_await std::move(operation); }
    // The answer of an operation that reads the library on the workers.
    Answer awaited(Task<Answer> operation) {
        Answer answer;
        // The operations hop to a worker and come back through the loop, so the loop has to turn
        // until the answer is written; returning earlier would hand back an empty one.
        run(into(std::move(operation), answer));
        return answer;
    }

    UUID meetingWithNotes(const std::string& title, const std::string& notes) {
        const UUID id = *shell->createDraft();
        // The coalesced timing leaves the edit possibly unwritten when this returns, so a query
        // made straight afterwards also tests that it sees edits the disk does not have yet.
        store->modify(
            id,
            [&](Meeting& meeting) {
                meeting.title = title;
                meeting.enhancedNotes = notes;
            },
            MeetingStore::SaveTiming::coalesced);
        return id;
    }

    BlankMeetingGists gists;
    // Names the library's demo meetings as the first run's record does.
    void setDemos(const std::vector<UUID>& ids) {
        std::string list;
        // The first id gets no comma before it: ids a and b become "a","b" inside the brackets,
        // and no ids at all leave a valid empty array, which is how a test takes the demo mark
        // away again.
        for (const UUID& id : ids) list += (list.empty() ? "\"" : ",\"") + id.text() + "\"";
        // The folder may not exist yet in a fresh library, and writing the record would then fail.
        std::filesystem::create_directories(store->root() / "local");
        writeFile(store->root() / "local" / "onboarding.json", "{\"demoMeetingIDs\":[" + list + "]}");
    }

    // The service's own reads of the library, each seen with its thread.
    HookedFileSystem files{services.files};
    // Taken while the fixture is constructed, which happens on the thread that runs the test and
    // its loop.
    const std::thread::id mainThread = std::this_thread::get_id();
    // Atomic because the file hook may run on a worker while the test's own thread goes on.
    std::atomic<bool> readOnMainThread = false;
    std::unique_ptr<MeetingIntentService> intents;
};

TEST_F(MeetingIntentServiceTest, StartNotesTakesNotesOnceAndStopNotesSaysWhatItStopped) {
    // With nothing recording, stopping is answered with a plain sentence rather than a refusal.
    EXPECT_EQ(intents->stopNotes().dialog, "Nolt isn't taking notes right now.");
    // With a remembered choice recording starts at once; the next test leaves this out and gets
    // Recording Setup instead.
    rememberCurrentChoice();
    const Answer started = intents->startNotes("Launch review");
    ASSERT_EQ(started.meetings.size(), 1u);
    // The title sits between U+2068 and U+2069, the Unicode isolate marks, which keep a title in a
    // right-to-left script from reordering the sentence around it. They are part of the text, so a
    // comparison without them fails.
    EXPECT_EQ(started.dialog, "Taking notes for \u2068Launch review\u2069.");
    // A second request before the first one's start has run joins it.
    EXPECT_EQ(intents->startNotes(std::nullopt).dialog, "Nolt is already taking notes for \u2068Launch review\u2069.");
    EXPECT_EQ(started.meetings[0].link, "nolt://meeting/" + started.meetings[0].id);
    // Starting only queues the work; the recording is really under way once the model has an
    // active id, and the joining below is then tested against a running recording instead of a
    // pending one.
    settle([&] { return model->activeID.get().has_value(); });

    const Answer again = intents->startNotes(std::nullopt);
    EXPECT_EQ(again.dialog, "Nolt is already taking notes for \u2068Launch review\u2069.");
    // Three requests have been made by now and the library still holds one meeting: joining must
    // not create a draft that is then abandoned.
    EXPECT_EQ(store->meetings().get().size(), 1u);

    // Gives the recording some sound, without which the audio check at the end would have nothing
    // to find.
    sources.made.at("screen")->deliver(Source::microphone, 0.0, 4800, 0.1f);
    // Lets the delivered samples pass through the loop before the stop is asked for.
    loop.runUntilIdle();
    const Answer stopped = intents->stopNotes();
    EXPECT_EQ(stopped.dialog, "Stopped. Nolt is writing the notes for \u2068Launch review\u2069.");
    // The answer to the stop comes before the work is over. All three ids have to clear, active,
    // stopping and busy, before the meeting's audio can be judged.
    settle([&] { return !model->activeID.get() && !model->stoppingID.get() && !model->busyID.get(); });
    EXPECT_FALSE(store->selected()->audio.empty());
}

TEST_F(MeetingIntentServiceTest, StartNotesOpensTheSetupOrSaysWhyItCannotStart) {
    const Answer setup = intents->startNotes(std::nullopt);
    EXPECT_EQ(setup.dialog,
              "Nolt opened Recording Setup for \u2068Untitled meeting\u2069. Recording starts when you finish it.");
    // Asked again while the setup is open, the new meeting with its title waits for it instead;
    // the first one stays in the library.
    const Answer again = intents->startNotes("Second");
    EXPECT_EQ(again.dialog, "Nolt opened Recording Setup for \u2068Second\u2069. Recording starts when you finish it.");
    ASSERT_EQ(again.meetings.size(), 1u);
    // A different id shows that a second meeting was made, not the first one renamed.
    EXPECT_NE(again.meetings[0].id, setup.meetings[0].id);
    EXPECT_EQ(again.meetings[0].title, "Second");
    // The setup has room for one waiting meeting, so the newer request takes the place of the
    // older one.
    EXPECT_EQ(model->pendingRecordingID.get(), UUID::parse(again.meetings[0].id));
    EXPECT_TRUE(model->showingRecordingSetup.get());
    EXPECT_EQ(store->meetings().get().size(), 2u);
    // Closes the setup by hand, so that the refusal below can come only from the running check and
    // not from a setup still open.
    model->showingRecordingSetup.set(false);
    model->pendingRecordingID.set(std::nullopt);

    model->diagnosticRunning.set(true);
    const Answer checking = intents->startNotes("Later");
    EXPECT_EQ(checking.refusal, "Nolt is running its recording check. Try again when it finishes.");
    // The refusal must not leave an empty "Later" meeting behind: the count stays at the two made
    // above.
    EXPECT_EQ(store->meetings().get().size(), 2u);
}

// A recording runs whose meeting has left the library: there is nothing to join, and a new
// meeting could not record either, so the request is refused rather than claimed as taken.
TEST_F(MeetingIntentServiceTest, StartNotesIsRefusedWhileARecordingRunsWhoseMeetingIsGone) {
    rememberCurrentChoice();
    // A random id matches no meeting in this empty library, which gives the state of a recording
    // without its meeting.
    model->activeID.set(UUID::random());
    const Answer refused = intents->startNotes("Later");
    EXPECT_EQ(refused.refusal, "Nolt is already recording.");
    EXPECT_TRUE(refused.meetings.empty());
    EXPECT_TRUE(store->meetings().get().empty());
    // Puts the model back to not recording before the fixture is torn down.
    model->activeID.set(std::nullopt);
}

TEST_F(MeetingIntentServiceTest, RecentMeetingsAreTheNewestWithoutTheDemo) {
    EXPECT_EQ(awaited(intents->recentMeetings(10)).dialog, "No meetings in your library.");
    const UUID first = *shell->createDraft();
    // Moves the clock on between the drafts so that their times differ; with equal times the order
    // of the answer would prove nothing.
    loop.advance(60);
    const UUID demo = *shell->createDraft();
    loop.advance(60);
    const UUID last = *shell->createDraft();
    // The demo is the middle one of the three, so leaving it out must close the gap without
    // disturbing the order of the others.
    setDemos({demo});
    const Answer all = awaited(intents->recentMeetings(10));
    EXPECT_EQ(all.dialog, "2 meetings in your library.");
    ASSERT_EQ(all.meetings.size(), 2u);
    // Newest first, the reverse of the order in which the meetings were made.
    EXPECT_EQ(all.meetings[0].id, last.text());
    EXPECT_EQ(all.meetings[1].id, first.text());
    // The sentence counts the meetings in the answer, not in the library: two could be listed, the
    // limit is 1, so it says 1, in the singular.
    EXPECT_EQ(awaited(intents->recentMeetings(1)).dialog, "1 meeting in your library.");
}

TEST_F(MeetingIntentServiceTest, AMeetingsNotesAreReadFromItsFileAndOpeningShowsIt) {
    const UUID id = *shell->createDraft();
    store->modify(
        id,
        [](Meeting& meeting) {
            meeting.title = "Launch review";
            meeting.enhancedNotes = "## Decisions\n- Ship on Friday.";
        },
        MeetingStore::SaveTiming::coalesced);
    // The edit above was saved with coalesced timing a moment ago, yet the answer must already
    // contain it.
    const Answer notes = awaited(intents->notes(id.text()));
    EXPECT_TRUE(notes.dialog.starts_with("# Launch review")) << notes.dialog;
    EXPECT_NE(notes.dialog.find("Ship on Friday"), std::string::npos) << notes.dialog;

    // Text that does not parse as an id gets its own sentence, apart from a well-formed id that
    // matches nothing.
    EXPECT_EQ(awaited(intents->notes("not an id")).refusal, "That isn't a Nolt meeting.");
    // Marks the meeting that was readable a moment ago as a demo, so the mark alone causes the
    // refusals that follow.
    setDemos({id});
    EXPECT_EQ(
        awaited(intents->notes(id.text())).refusal,
        "No meeting with that id. It may have been deleted, or it is the demo meeting, which Shortcuts never read.");
    EXPECT_EQ(awaited(intents->openMeeting(id.text())).refusal, "That meeting is no longer in the library.");
    // A refused opening must not bring the window to the front.
    EXPECT_EQ(raiser.activations, 0);

    setDemos({});
    // Clears the selection first; otherwise the id checked below could be left over from creating
    // the draft.
    store->select(std::nullopt);
    EXPECT_FALSE(awaited(intents->openMeeting(id.text())).refusal);
    EXPECT_EQ(store->selectedID().get(), id);
    EXPECT_EQ(raiser.activations, 1);
}

// Every look at the library's files, the demo meetings included, is made on a worker.
TEST_F(MeetingIntentServiceTest, TheLibraryIsReadOffTheMainThreadForEveryQuery) {
    const UUID id = meetingWithNotes("Launch review", "## Decisions\n- Ship on Friday.");
    EXPECT_EQ(awaited(intents->recentMeetings(5)).meetings.size(), 1u);
    EXPECT_FALSE(awaited(intents->notes(id.text())).refusal);
    EXPECT_FALSE(awaited(intents->openMeeting(id.text())).refusal);
    EXPECT_FALSE(awaited(intents->searchMeetings("launch", 5)).refusal);
    EXPECT_FALSE(awaited(intents->transcript(id.text())).refusal);
    // Checked once at the end, since the flag keeps any main-thread read made by the five queries
    // above.
    EXPECT_FALSE(readOnMainThread);
}

TEST_F(MeetingIntentServiceTest, SearchFindsTheLatestEditsButNeverTheDemo) {
    const UUID pricing = meetingWithNotes("Pricing review", "## Decisions\n- Raise the pricing tier.");
    const UUID demo = meetingWithNotes("Demo pricing", "## Decisions\n- Keep the pricing page.");
    // Both the title and the notes of this meeting match the search, so only the demo mark can
    // keep it out.
    setDemos({demo});
    // Coalesced saves not yet written: the search writes them first.
    const Answer found = awaited(intents->searchMeetings(" pricing ", 10));
    ASSERT_EQ(found.meetings.size(), 1u) << found.dialog;
    EXPECT_EQ(found.meetings[0].id, pricing.text());
    // The words are matched without their surrounding spaces, but the sentence quotes them exactly
    // as they were typed.
    EXPECT_EQ(found.dialog, "1 meeting for \" pricing \".");
    EXPECT_EQ(awaited(intents->searchMeetings("zebra", 10)).dialog, "No meetings for \"zebra\".");
    // A blank search finds nothing; it neither lists the whole library nor is refused.
    EXPECT_EQ(awaited(intents->searchMeetings("  ", 10)).dialog, "No meetings for \"  \".");
}

// An index that opens and keeps in step with the meeting files but cannot answer says what
// failed, not that it is unavailable.
TEST_F(MeetingIntentServiceTest, AFailedSearchSaysWhatFailed) {
    meetingWithNotes("Pricing review", "## Decisions\n- Raise the pricing tier.\n\n## Action items\n- Mia sends it.");
    // These two queries succeed first, which creates the index file to be altered and shows that
    // the failures further down come from the renamed columns.
    ASSERT_EQ(awaited(intents->searchMeetings("pricing", 10)).meetings.size(), 1u);
    ASSERT_EQ(awaited(intents->statements(MeetingIntentService::StatementKind::decision, std::nullopt, std::nullopt,
                                          false, 50))
                  .statements.size(),
              1u);
    {
        // Columns the answers read and the keeping in step does not, as another program might
        // leave them.
        auto index = SQLiteDatabase::open(store->root() / "local" / "index.sqlite");
        // A second handle on the same index file. The enclosing block ends its life before the
        // service is asked again.
        ASSERT_TRUE(index);
        ASSERT_TRUE(index->execute("ALTER TABLE claim_entries RENAME COLUMN ord TO place"));
        ASSERT_TRUE(index->execute("ALTER TABLE claims RENAME COLUMN passage_text TO quoted"));
    }
    const Answer search = awaited(intents->searchMeetings("pricing", 10));
    ASSERT_TRUE(search.refusal);
    // SQLite's own wording has to reach the person's refusal; a general sentence about an
    // unavailable index would hide the cause.
    EXPECT_NE(search.refusal->find("no such column"), std::string::npos) << *search.refusal;
    const Answer decisions = awaited(
        intents->statements(MeetingIntentService::StatementKind::decision, std::nullopt, std::nullopt, false, 50));
    ASSERT_TRUE(decisions.refusal);
    EXPECT_NE(decisions.refusal->find("no such column"), std::string::npos) << *decisions.refusal;
}

TEST_F(MeetingIntentServiceTest, StatementsAreCountedWithTheirVerification) {
    const UUID id = meetingWithNotes("Pricing review",
                                     "## Decisions\n- Raise the pricing tier.\n- Drop the trial.\n\n"
                                     "## Action items\n- Mia sends the pricing sheet.");
    // A topic of spaces counts as no topic: both decisions are returned, and the sentence has no
    // "about" part.
    const Answer decisions =
        awaited(intents->statements(MeetingIntentService::StatementKind::decision, "  ", std::nullopt, false, 50));
    ASSERT_EQ(decisions.statements.size(), 2u) << decisions.dialog;
    EXPECT_EQ(decisions.dialog, "2 decisions, 2 unverified.");
    EXPECT_EQ(decisions.statements[0].meeting.id, id.text());
    // A statement's id starts with its meeting's id and a "#", so the meeting can be told from the
    // id alone.
    EXPECT_TRUE(decisions.statements[0].id.starts_with(id.text() + "#"));
    EXPECT_EQ(decisions.statements[0].verification, "unverified");
    EXPECT_EQ(decisions.statements[0].kind, "decision");
    // The meeting was given only a title and notes, so there is no moment in a recording to point
    // to.
    EXPECT_FALSE(decisions.statements[0].sourceTime);

    const Answer actions = awaited(
        intents->statements(MeetingIntentService::StatementKind::actionItem, "pricing", std::nullopt, false, 50));
    ASSERT_EQ(actions.statements.size(), 1u) << actions.dialog;
    EXPECT_EQ(actions.dialog, "1 action item about \"pricing\", 1 unverified.");
    EXPECT_EQ(actions.statements[0].kind, "actionItem");

    // The flag keeps confirmed statements only. The one action item is unverified, so the answer
    // is empty and says "confirmed" to explain why.
    const Answer confirmed = awaited(
        intents->statements(MeetingIntentService::StatementKind::actionItem, std::nullopt, std::nullopt, true, 50));
    EXPECT_EQ(confirmed.dialog, "No confirmed action items.");
    // The bound lies a day (24 × 60 × 60 = 86,400 seconds) after the meeting was created, so its
    // two decisions fall outside it.
    const Answer later = awaited(intents->statements(MeetingIntentService::StatementKind::decision, std::nullopt,
                                                     meeting(id).createdAt + 86400, false, 50));
    EXPECT_EQ(later.dialog, "No decisions.");
}

TEST_F(MeetingIntentServiceTest, TranscriptIsTheStoredTextOrSaysThereIsNone) {
    const UUID id = meetingWithNotes("Launch review", "");
    EXPECT_EQ(awaited(intents->transcript(id.text())).dialog, "Launch review has no transcript yet.");
    store->modify(
        id, [](Meeting& meeting) { meeting.transcriptEdits = "  We ship on Friday.\n"; },
        MeetingStore::SaveTiming::coalesced);
    // Spaces and the line break around the stored text are trimmed from the answer.
    EXPECT_EQ(awaited(intents->transcript(id.text())).dialog, "We ship on Friday.");
    EXPECT_EQ(awaited(intents->transcript("nope")).refusal, "That isn't a Nolt meeting.");
    setDemos({id});
    EXPECT_EQ(
        awaited(intents->transcript(id.text())).refusal,
        "No meeting with that id. It may have been deleted, or it is the demo meeting, which Shortcuts never read.");
}

}  // namespace
}  // namespace nolt::test
