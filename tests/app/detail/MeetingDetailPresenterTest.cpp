// The detail pane as a whole over the real app model: what it shows for a meeting in each state
// of its work, and what its controls do.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "app/detail/DetailFixture.h"
#include "app/detail/MoreMenu.h"
#include "app/detail/SecondaryActions.h"
#include "app/speakers/SpeakerFinder.h"
#include "core/notes/NoteDocument.h"
#include "core/retention/RetentionDefaults.h"
#include "core/retention/RetentionLedger.h"
#include "core/retention/RetentionPlanner.h"
#include "core/storage/StorageTestSupport.h"
#include "support/FinishTask.h"
#include "support/HeldWorkers.h"

namespace nolt::test {
namespace {

using DetailTest = DetailFixture;

// The store's own object of the meeting `id`, which must be in the store.
std::shared_ptr<const Meeting> storedEntry(const MeetingStore& store, const UUID& id) {
    // The index is dereferenced without a check, so an id that is not in the store is undefined
    // behaviour here.
    const MeetingList& meetings = store.meetings().get();
    // The caller gets a further owner of the store's object, not a copy of the meeting. Tests can
    // therefore compare addresses and owner counts, but one that waits for the object to be let go
    // must keep only a weak pointer.
    return meetings.entries()[*meetings.indexOf(id)];
}

TEST_F(DetailTest, aGoneMeetingHasNoView) { EXPECT_FALSE(presenter->present(UUID::random())); }

// Every file the store and the pane look at is counted.
class DetailOnCountedFilesTest : public DetailFixture {
public:
    // The fault-injecting files are used here for their call counts; no test of this class makes a
    // file operation fail.
    DetailOnCountedFilesTest() : DetailFixture(StoreServices::Files::faultInjecting) {}
};

TEST_F(DetailOnCountedFilesTest, showingAMeetingLooksAtNoFileOnTheWindowsThread) {
    const UUID id = transcribedMeeting({"Welcome."});
    MeetingAttachment material;
    material.displayName = "Plan.pdf";
    material.relativePath = "attachments/plan.pdf";
    change(id, [&](Meeting& meeting) { meeting.attachments.push_back(material); });
    // The path comes from the repository, so the file is written exactly where the pane will look
    // for it.
    const std::filesystem::path file = *store->repository().attachmentURL(meeting(id), material);
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, "%PDF");
    // view(id) gives the pane after its look at the files has ended, whereas view(id, false)
    // further down takes what is known at that moment.
    const MeetingDetailPresenter::View looked = view(id);
    // These two are asserted because the rest of the test checks that they stay as they are;
    // values that were false from the start would make it meaningless.
    ASSERT_TRUE(looked.passages->row(0).available);
    ASSERT_TRUE(looked.materials[0].fileExists);

    // Shown again once a look is due, while the workers are held: the window's thread reads no
    // file, and what the last look found stands until the next ends.
    loop.advance(MeetingFileWatch::audioCheckInterval);
    // The store's own writes are done first: they look at the meeting's folder too.
    store->flushPendingSaves();
    // Calls are counted as a difference from here, since setting up the meeting has already looked
    // at files.
    const int before = services.faults.calls(FileOperation::status);
    {
        // Lives only to the end of the block. The workers must be free again afterwards, or the
        // settle below would wait for a look that cannot run.
        const HeldWorkers held(services.workers);
        const MeetingDetailPresenter::View shown = view(id, false);
        // A view shown while its look is due must not fall back to reading the files itself, so
        // the count stays where it was.
        EXPECT_EQ(services.faults.calls(FileOperation::status), before);
        EXPECT_TRUE(shown.passages->row(0).available);
        EXPECT_TRUE(shown.materials[0].fileExists);
        EXPECT_EQ(shown.transcript.recordings.size(), 1u);
        // A file gone before that look runs is noticed by it, and the pane is told.
        std::filesystem::remove(file);
    }
    // Only a difference is waited for, not a certain number, because how many changes there have
    // been so far does not matter.
    const std::uint64_t changes = fileWatch->changes().get();
    settle([&] { return fileWatch->changes().get() != changes; });
    // Again without a look of its own, so the missing file can be known only from the look that
    // was held back.
    EXPECT_FALSE(view(id, false).materials[0].fileExists);
}

TEST_F(DetailTest, aMeetingNotLookedAtYetShowsNoRecordingUntilItsFirstLookEnds) {
    const UUID id = transcribedMeeting({"Welcome."});
    const MeetingDetailPresenter::View first = view(id, false);
    // The recording is on disk, but nobody has looked yet. Until then it counts as not available,
    // so the pane never offers audio it has not found.
    EXPECT_FALSE(first.passages->row(0).available);
    const std::uint64_t changes = fileWatch->changes().get();
    settle([&] { return fileWatch->changes().get() != changes; });
    EXPECT_TRUE(view(id, false).passages->row(0).available);
}

TEST_F(DetailTest, aDraftAsksForACheckAndOffersARecording) {
    const UUID id = newMeeting();
    const MeetingDetailPresenter::View shown = view(id);
    EXPECT_EQ(shown.statusBar.status.title, "Check recording before your next call");
    EXPECT_TRUE(shown.statusBar.checkRecordingHelp);
    // A draft has nothing to stop, copy or review, so the primary button starts the recording.
    EXPECT_EQ(shown.statusBar.primary.action, MeetingPrimaryAction::startRecording);
    EXPECT_TRUE(shown.statusBar.primary.enabled);
    EXPECT_FALSE(shown.layout.statusBarOnTop);
    EXPECT_EQ(shown.layout.footer.front(), "Saved on this computer");
    // The count is worded for its number: "0 recordings" here, "1 recording" for a meeting with
    // one.
    EXPECT_EQ(shown.layout.footer[1], "· 0 recordings");
    EXPECT_FALSE(shown.transcript.showsPassages);
    EXPECT_TRUE(shown.passages->empty());
    EXPECT_EQ(shown.header.title, "Untitled meeting");
}

TEST_F(DetailTest, aRecordingWithoutArrivingAudioWarnsAndCanBeStoppedAndPaused) {
    const UUID id = newMeeting();
    startRecording(id);
    // Changed after the recording began, which is what brings up the notice about the changed
    // route further down.
    audioSystem.routeNow.output = {"headphones", "Headphones"};
    // Time moves in twelve steps of one rather than in a single jump, so work that repeats each
    // second gets its turns. No audio is delivered meanwhile, so by the end the first track is
    // shown as a problem.
    for (int i = 0; i < 12; ++i) loop.advance(1);

    const MeetingDetailPresenter::View shown = view(id);
    EXPECT_EQ(shown.statusBar.status.title, "Recording in progress");
    EXPECT_EQ(shown.statusBar.symbolTint, StatusBar::SymbolTint::red);
    ASSERT_TRUE(shown.statusBar.liveTime);
    // The text is compared only up to the tens of the seconds, so 00:12 and 00:13 would both pass.
    EXPECT_EQ(shown.statusBar.liveTime->rfind("Recording 00:1", 0), 0u) << *shown.statusBar.liveTime;
    ASSERT_EQ(shown.statusBar.tracks.size(), 2u);
    EXPECT_EQ(shown.statusBar.tracks[0].tint, StatusBar::TrackTint::problem);
    ASSERT_TRUE(shown.statusBar.pause);
    EXPECT_EQ(shown.statusBar.primary.action, MeetingPrimaryAction::stopRecording);
    EXPECT_TRUE(shown.statusBar.primary.enabled);
    EXPECT_TRUE(shown.layout.statusBarOnTop);
    EXPECT_TRUE(shown.layout.showsRecordingBlock);
    // Looks for one notice among several, as the missing audio may put others beside it.
    EXPECT_TRUE(std::ranges::any_of(shown.layout.recordingNotices, [](const MeetingDetailLayout::Notice& notice) {
        return notice.text == AppModel::routeChangedDuringRecording;
    }));
    EXPECT_TRUE(shown.layout.recordingDetails);
    // Every other action waits while the recording runs.
    for (const ActionItem& control : shown.wide.controls) {
        // The brief is left out of the check; every other control must be disabled while the
        // recording runs.
        if (control.id != SecondaryActions::brief) {
            EXPECT_FALSE(control.enabled) << control.id;
        }
    }
    // The item stays in the menu and is only disabled. The result of find is dereferenced
    // unchecked, so a menu without the item would break the test instead of failing it.
    EXPECT_FALSE(std::ranges::find(shown.more.items, MoreMenu::deleteMeeting, &ActionItem::id)->enabled);

    actions->pauseOrResume();
    loop.runUntilIdle();
    EXPECT_TRUE(model->recordingPaused.get());
    const MeetingDetailPresenter::View paused = view(id);
    EXPECT_EQ(paused.statusBar.status.title, "Recording paused");
    ASSERT_TRUE(paused.statusBar.pause);
    EXPECT_TRUE(paused.statusBar.pause->resumes);
    // The same call as before: it pauses a running recording and resumes a paused one.
    actions->pauseOrResume();
    loop.runUntilIdle();
    EXPECT_FALSE(model->recordingPaused.get());

    actions->perform(MeetingPrimaryAction::stopRecording, id);
    // The meeting passes from recording to stopping to processing, each with its own id. Waiting
    // for just one of them could end the wait between two steps.
    settle([&] { return !model->activeID.get() && !model->stoppingID.get() && !model->busyID.get(); });
    EXPECT_FALSE(view(id).layout.showsRecordingBlock);
}

TEST_F(DetailTest, aMeetingBeingProcessedShowsItsProgress) {
    const UUID id = transcribedMeeting({"Hello there."});
    // Set by hand, so the processing state is shown without any work behind it that could end
    // during the checks. Nothing else would clear it, hence the reset at the end.
    model->busyID.set(id);
    const MeetingDetailPresenter::View shown = view(id);
    EXPECT_EQ(shown.statusBar.status.title, "Creating your note");
    EXPECT_EQ(shown.statusBar.primary.progress, "Creating notes…");
    EXPECT_FALSE(shown.notes.rewriteEnabled);
    // A repair would change passages that the running work reads, so no row offers one.
    for (std::size_t i = 0; i < shown.passages->size(); ++i) EXPECT_FALSE(shown.passages->row(i).repairEnabled);
    model->busyID.set(std::nullopt);
}

TEST_F(DetailTest, aReadyMeetingListsItsPassagesAndOffersAReview) {
    const UUID id = transcribedMeeting({"Welcome.", "We ship on Friday.", "Thanks all."});
    change(id, [](Meeting& meeting) {
        // The line under "Decisions" is a statement to be checked, so the primary button offers
        // the review. With a plain remark under "Notes", as in the recap tests below, it offers
        // copying instead.
        meeting.enhancedNotes = "## Decisions\n- Ship on Friday.";
        meeting.state = Meeting::State::ready;
    });
    const MeetingDetailPresenter::View shown = view(id);
    EXPECT_EQ(shown.statusBar.status.title, "Review and share");
    EXPECT_EQ(shown.statusBar.primary.action, MeetingPrimaryAction::reviewClaims);
    EXPECT_TRUE(shown.transcript.showsPassages);
    ASSERT_EQ(shown.passages->size(), 3u);
    EXPECT_TRUE(shown.passages->row(0).available);
    ASSERT_EQ(shown.transcript.recordings.size(), 1u);
    EXPECT_TRUE(shown.transcript.recordings[0].fullyAvailable);
    EXPECT_EQ(shown.layout.footer[1], "· 1 recording");

    // Nothing changed: the same list object.
    EXPECT_EQ(view(id).passages, shown.passages);
    window.transcriptQuery.set("friday");
    const MeetingDetailPresenter::View found = view(id);
    // The lists are compared as pointers: a search makes a new list, while an unchanged view gives
    // back the one it had.
    EXPECT_NE(found.passages, shown.passages);
    ASSERT_FALSE(found.passages->empty());
    // The query "friday" finds "Friday", so case does not matter. Only the first row is checked,
    // which leaves open whether others follow.
    EXPECT_EQ(found.passages->row(0).text, "We ship on Friday.");

    window.showRawTranscript.set(true);
    // The query is still set, but the raw transcript replaces the passages altogether, so the list
    // is empty.
    EXPECT_TRUE(view(id).passages->empty());
}

TEST_F(DetailTest, theSpeakersPanelShowsForARecordingFindSpeakersCanAnalyseBeforeAnyPassage) {
    // What Find speakers reads of the disk, and from which threads.
    HookedFileSystem looked(services.files);
    // Counts the looks by the thread that made them, so those on the window's thread can be told
    // from those of the workers.
    const LooksByThread looks(looked);
    // A file watch of its own over the counting files. The finder refers to it, and it refers to
    // them, so the order of declaration matters: locals are destroyed last to first.
    MeetingFileWatch recordingFiles(loop, services.workers, looked, *store);
    SpeakerFinder finder(
        {.loop = loop, .store = *store, .recordingFiles = recordingFiles, .audio = audioFiles, .model = *model});
    // The services keep a plain pointer to this local finder. It has to be taken out again at the
    // end of the test, before the finder is destroyed.
    detailServices->speakers = &finder;
    const UUID id = newMeeting();
    EXPECT_FALSE(view(id).transcript.showsSpeakers);
    // The call side of a recording on this computer: a voice for Find speakers, not yet a passage.
    // Its file is looked at off the window's thread, and the panel shows once that look ended.
    addRecording(id, Source::system, 0.2f);
    // Read before the next view, so a change that this view sets off cannot be missed by the wait
    // below.
    const std::uint64_t before = finder.speakerCandidateChanges().get();
    EXPECT_FALSE(view(id).transcript.showsSpeakers);
    settle([&] { return finder.speakerCandidateChanges().get() != before; });
    EXPECT_TRUE(view(id).transcript.showsSpeakers);
    // The test runs on the thread that stands for the window's, so no look may be counted for it.
    // The next check shows that looks did happen, as none at all would also give 0.
    EXPECT_EQ(looks.on(std::this_thread::get_id()), 0);
    EXPECT_GT(looks.elsewhere(std::this_thread::get_id()), 0);
    // The microphone alone holds only the person's own voice.
    const UUID own = newMeeting();
    addRecording(own, Source::microphone, 0.2f);
    EXPECT_FALSE(view(own).transcript.showsSpeakers);
    detailServices->speakers = nullptr;
}

TEST_F(DetailTest, thePassageListReadsTheStoresMeetingItselfAndKeepsItWhileThePassagesStay) {
    const UUID id = transcribedMeeting({"Welcome.", "We ship on Friday."});
    const auto stored = [&] { return storedEntry(*store, id); };
    const std::shared_ptr<const Meeting> before = stored();
    // Counted while the test itself is an owner, so a higher number later can only come from
    // further owners, such as the list.
    const long held = before.use_count();
    const MeetingDetailPresenter::View shown = view(id);
    // The store's object is what the list reads: a long transcript is not held a second time.
    EXPECT_GT(before.use_count(), held);

    // Notes and a title leave the passages as they are: an equal list, read from the store's
    // new object, and the one before is let go once no list shows it.
    const std::weak_ptr<const Meeting> was = before;
    change(id, [](Meeting& meeting) {
        meeting.roughNotes = "Ship it.";
        meeting.title = "Launch";
    });
    // A change puts a new object in the store and leaves the old one as it was. A list still
    // reading the old object therefore never sees a meeting half changed.
    ASSERT_NE(stored(), before);
    const MeetingDetailPresenter::View typed = view(id);
    // Compares what the lists hold, not their addresses: the rows are equal although the meeting
    // behind them is another object.
    EXPECT_EQ(*typed.passages, *shown.passages);
    // Equal addresses show that the row's text lies inside the store's new object. A copy, or text
    // still read from the old object, would have another address while reading the same.
    EXPECT_EQ(typed.passages->row(1).text.data(), stored()->transcriptSegments[1].text.data());
    EXPECT_EQ(typed.passages->row(1).text, "We ship on Friday.");

    // A passage's edit shows.
    change(id, [](Meeting& meeting) { meeting.transcriptSegments[1].text = "We ship on Monday."; });
    const MeetingDetailPresenter::View edited = view(id);
    ASSERT_EQ(edited.passages->size(), 2u);
    EXPECT_EQ(edited.passages->row(1).text, "We ship on Monday.");
}

// A note typed leaves the passages held once: what the list was made of moves onto the store's
// new copy of the meeting, and the copy before is let go.
TEST_F(DetailTest, typingNotesHoldsThePassagesOnce) {
    const UUID id = transcribedMeeting({"Welcome.", "We ship on Friday."});
    const auto stored = [&] { return storedEntry(*store, id); };
    // A weak pointer, because a shared one would keep the old object alive and the check for its
    // end could never pass.
    const std::weak_ptr<const Meeting> before = stored();
    // Makes the presenter build its list from the first object. The view itself is not kept, so it
    // cannot hold that object past this line.
    ASSERT_EQ(view(id).passages->size(), 2u);
    change(id, [](Meeting& meeting) { meeting.roughNotes = "Ship it."; });
    const MeetingDetailPresenter::View typed = view(id);
    // The writer holds what it writes until it is on disk.
    store->finishWrites();
    // Passes only if nobody is an owner any more: neither the list, which has moved to the new
    // copy, nor the writer, which is done.
    EXPECT_TRUE(before.expired());
    ASSERT_EQ(typed.passages->size(), 2u);
    EXPECT_EQ(typed.passages->row(1).text.data(), stored()->transcriptSegments[1].text.data());
}

TEST_F(DetailTest, aFailedMeetingNeedsAttention) {
    const UUID id = newMeeting();
    change(id, [](Meeting& meeting) {
        meeting.state = Meeting::State::failed;
        meeting.error = "The writer could not be reached.";
    });
    const MeetingDetailPresenter::View shown = view(id);
    EXPECT_EQ(shown.statusBar.status.title, "This meeting needs attention");
    // The stored error is shown word for word as the detail under the general title.
    EXPECT_EQ(shown.statusBar.status.detail, "The writer could not be reached.");
}

TEST_F(DetailTest, theControlsAskTheWindowForItsSheets) {
    const UUID id = transcribedMeeting({"We ship on Friday."});
    actions->secondary(SecondaryActions::importAudio, id);
    EXPECT_TRUE(window.showingImporter.get());
    // The window remembers which meeting asked, so the imported audio has a target whatever is
    // selected by then.
    EXPECT_EQ(window.importTargetID.get(), id);
    actions->secondary(SecondaryActions::storyChapters, id);
    EXPECT_EQ(window.chapterMeetingID.get(), id);
    actions->secondary(SecondaryActions::ask, id);
    EXPECT_TRUE(window.showQuestions.get());
    actions->more(MoreMenu::deleteMeeting, id);
    // The menu only opens the question. The meeting is still in the store, and its transcript is
    // read again further down.
    EXPECT_TRUE(window.showDelete.get());
    actions->more(MoreMenu::compareModels, id);
    EXPECT_TRUE(window.showComparison.get());
    actions->more(MoreMenu::followUp, id);
    EXPECT_TRUE(window.showFollowUp.get());
    const UUID passage = meeting(id).transcriptSegments[0].id;
    actions->repair(passage);
    EXPECT_EQ(window.repairSegmentID.get(), passage);
    actions->checkRecording();
    EXPECT_TRUE(model->showingRecordingSetup.get());
}

TEST_F(DetailTest, pinningAPassageQuotesItInMyNotesAndCopiesAsAQuoteCandidate) {
    const UUID id = transcribedMeeting({"Welcome.", "We ship on Friday."});
    // Starts on the other notes, so that the switch to the draft, where the quote lands, can be
    // seen.
    window.notesPane.set(MainWindowState::NotesPane::enhanced);
    const UUID passage = meeting(id).transcriptSegments[1].id;
    actions->pin(passage, id);
    // The quote carries the speaker and the passage's start, here four seconds in, so it can be
    // traced back to the recording.
    EXPECT_EQ(meeting(id).roughNotes, "> [You 00:04] We ship on Friday.");
    EXPECT_EQ(meeting(id).pinnedSegmentIDs, std::vector<UUID>{passage});
    EXPECT_EQ(window.notesPane.get(), MainWindowState::NotesPane::draft);

    const MeetingDetailPresenter::View shown = view(id);
    EXPECT_TRUE(shown.passages->row(1).pinned);
    EXPECT_EQ(shown.passages->row(1).pinTitle, "Pinned to my notes");
    ASSERT_EQ(shown.pinned.chips.size(), 1u);
    EXPECT_TRUE(shown.pinned.chips[0].playable);
    EXPECT_TRUE(std::ranges::find(shown.more.items, MoreMenu::copyQuotes, &ActionItem::id)->enabled);
    actions->more(MoreMenu::copyQuotes, id);
    ASSERT_EQ(copied().size(), 1u);
    // Checks only that the passage is in the copied text, leaving the form of the quote around it
    // open.
    EXPECT_NE(copied()[0].find("We ship on Friday."), std::string::npos);
}

TEST_F(DetailTest, choosingAnotherPassageForAStatementSearchesForIt) {
    const UUID id = transcribedMeeting({"We ship on Friday."});
    change(id, [](Meeting& meeting) { meeting.enhancedNotes = "## Decisions\n- Ship on Friday."; });
    // The key is taken from the same notes the pane reads. at(0) throws if they hold no statement,
    // so a change in how notes are parsed shows up here and not as a wrong key later.
    const std::string key = NoteDocument(meeting(id).enhancedNotes).claims().at(0).key;
    // Switched on first to show that choosing a passage switches it off; the raw transcript has no
    // rows to choose from.
    window.showRawTranscript.set(true);
    actions->chooseAnother(key, id);
    EXPECT_EQ(window.selectedEvidenceClaimKey.get(), key);
    // The statement's own text becomes the query, without its list marker, so the best matching
    // passages come up first.
    EXPECT_EQ(window.transcriptQuery.get(), "Ship on Friday.");
    EXPECT_FALSE(window.showRawTranscript.get());
    const MeetingDetailPresenter::View shown = view(id);
    EXPECT_TRUE(shown.linkingStatement);
    ASSERT_TRUE(shown.transcript.claimBanner);
    ASSERT_FALSE(shown.passages->empty());
    EXPECT_TRUE(shown.passages->row(0).showsConfirm);
    // The button is there but disabled, because the passage has not been played to its end yet.
    EXPECT_FALSE(shown.passages->row(0).confirmEnabled);
}

TEST_F(DetailTest, reportingAPassageSavesTheMarkOnTheMeetingAndOffersItAsFeedback) {
    const UUID id = transcribedMeeting({"We ship on Friday."});
    const UUID passage = meeting(id).transcriptSegments[0].id;
    actions->report(PassageProblem::wrongSpeaker, passage, id);
    ASSERT_EQ(meeting(id).passageIssues.size(), 1u);
    EXPECT_EQ(meeting(id).passageIssues[0].kind, PassageProblem::wrongSpeaker);
    EXPECT_EQ(meeting(id).passageIssues[0].segmentID, passage);
    // A reference to the model's published value, so it has to be read after the report to show
    // what the report left there.
    const Published<std::optional<PassageFeedbackContext>>& feedback = model->passageIssues().passageFeedback;
    ASSERT_TRUE(feedback.get());
    EXPECT_EQ(feedback.get()->excerpt, "We ship on Friday.");
    EXPECT_EQ(parts->feedbackOpened, 1);
    EXPECT_TRUE(alerts().empty());
    // A passage no longer in the meeting marks nothing and opens nothing.
    actions->report(PassageProblem::wrongWords, UUID::random(), id);
    // Still one mark and one opening, both from the first report.
    EXPECT_EQ(meeting(id).passageIssues.size(), 1u);
    EXPECT_EQ(parts->feedbackOpened, 1);
}

TEST_F(DetailTest, playingAPassageMarksItsRowAsPlaying) {
    const UUID id = transcribedMeeting({"We ship on Friday."});
    const UUID passage = meeting(id).transcriptSegments[0].id;
    actions->play(passage, id);
    loop.runUntilIdle();
    EXPECT_TRUE(alerts().empty()) << alerts().front();
    EXPECT_TRUE(view(id).passages->row(0).playing);
}

TEST_F(DetailTest, materialsAreEditedAndRemovedThroughTheWindow) {
    const UUID id = newMeeting();
    MeetingAttachment material;
    material.displayName = "Plan.pdf";
    material.relativePath = "attachments/plan.pdf";
    change(id, [&](Meeting& meeting) { meeting.attachments.push_back(material); });
    MeetingDetailPresenter::View shown = view(id);
    ASSERT_EQ(shown.materials.size(), 1u);
    // The material is listed although its file does not exist yet; "Missing" stands where the size
    // would be.
    EXPECT_EQ(shown.materials[0].size, "Missing");
    // Materials are counted from the meeting, not from the disk, so a missing one counts too.
    EXPECT_EQ(shown.notes.materialsCount, "1");

    const std::filesystem::path file = *store->repository().attachmentURL(meeting(id), material);
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, "%PDF");
    shown = view(id);
    EXPECT_TRUE(shown.materials[0].fileExists);

    actions->editMaterial(material.id, id);
    ASSERT_TRUE(window.editingAttachment.get());
    EXPECT_EQ(window.editingAttachment.get()->id, material.id);
    // Only asks the window to confirm. The material stays on the meeting, and opening it below
    // depends on that.
    actions->removeMaterial(material.id, id);
    ASSERT_TRUE(window.attachmentRemoval.get());
    EXPECT_EQ(window.attachmentRemoval.get()->name, "Plan.pdf");
    actions->openMaterial(material.id, id);
    EXPECT_EQ(opened(), std::vector<std::filesystem::path>{file});
}

TEST_F(DetailTest, copyingTheRecapMarksTheButtonUntilTheNotesChange) {
    const UUID id = transcribedMeeting({"We ship on Friday."});
    // A remark that is no decision leaves nothing to review, so the primary button goes straight
    // to copying the recap.
    change(id, [](Meeting& meeting) { meeting.enhancedNotes = "## Notes\n- The room was cold."; });
    EXPECT_EQ(view(id).statusBar.primary.action, MeetingPrimaryAction::copyRecap);
    actions->perform(MeetingPrimaryAction::copyRecap, id);
    EXPECT_EQ(recaps(), std::vector<UUID>{id});
    EXPECT_EQ(view(id).statusBar.primary.title, "Copied");
    // Called directly with other text; the stored notes stay as they are. This shows that the
    // "Copied" mark belongs to the window and to the text that was copied.
    MeetingDetailLayout::notesChanged(window, "## Notes\n- Changed.");
    EXPECT_EQ(view(id).statusBar.primary.title, "Copy recap");
}

TEST_F(DetailTest, withoutARecapWriterTheRecapSaysItIsNotAvailable) {
    const UUID id = transcribedMeeting({"We ship on Friday."});
    change(id, [](Meeting& meeting) { meeting.enhancedNotes = "## Notes\n- The room was cold."; });
    detailServices->recap = nullptr;
    // Built again after the writer was taken away, so the actions under test never had one.
    actions = std::make_unique<MeetingDetailActions>(*detailServices);
    actions->perform(MeetingPrimaryAction::copyRecap, id);
    EXPECT_EQ(model->alert.get(), MeetingDetailActions::recapUnavailable);
    // A copy that failed must not be marked as done.
    EXPECT_EQ(view(id).statusBar.primary.title, "Copy recap");
}

}  // namespace
}  // namespace nolt::test

namespace nolt::test {
namespace {

TEST_F(DetailTest, theConsentMenuStoresWhatIsChosenAndCopiesTheDisclosure) {
    const UUID id = newMeeting();
    change(id, [](Meeting& meeting) { meeting.title = "Budget review"; });
    actions->consent("status:verbalConsent", id);
    EXPECT_EQ(view(id).consent.title, "Verbal consent");
    // Taken before the removal below, which is why the items are fetched again as "after".
    const auto& items = view(id).consent.items;
    EXPECT_EQ(std::ranges::find(items, "status:verbalConsent", &ActionItem::id)->checked, true);
    EXPECT_EQ(std::ranges::find(items, "status:notRecorded", &ActionItem::id)->checked, false);

    actions->setConsentNote("  Everyone agreed  ", id);
    // The spaces around the note are dropped before it is stored.
    EXPECT_EQ(view(id).consent.noteDraft, "Everyone agreed");

    actions->consent("copyDisclosure", id);
    // The default template is copied as it stands; the meeting's title is not put into it.
    EXPECT_EQ(copied(), std::vector<std::string>{std::string(RetentionDefaults::ConsentPreferences::messageTemplate)});

    // Removing the other side's audio deletes the call track's file and says what went.
    addRecording(id, Source::system, 0.2f);
    actions->consent("removeOthers", id);
    ASSERT_FALSE(alerts().empty());
    EXPECT_TRUE(alerts().back().starts_with("Removed the other participants' audio (1 file)")) << alerts().back();
    // The entry stays in the meeting and is only marked as removed, so the meeting still shows
    // that there was such a recording.
    EXPECT_TRUE(meeting(id).audio.front().isRemoved());
    const auto& after = view(id).consent.items;
    EXPECT_FALSE(std::ranges::find(after, "removeOthers", &ActionItem::id)->enabled);
    EXPECT_FALSE(view(id).consentStrip);
    // Removing the others' audio also changes the consent status, here from the verbal consent
    // chosen above.
    EXPECT_EQ(view(id).consent.title, "Participant objected");

    // While the meeting does not record, the strip's keys stop nothing.
    actions->consent("stopDiscarding", id);
    // The count includes the entry marked as removed, so 1 means that nothing was added or
    // dropped.
    EXPECT_EQ(meeting(id).audio.size(), 1u);
}

TEST_F(DetailTest, theFooterEndsWithTheMeetingsCostOnceItMadeAICalls) {
    const UUID id = newMeeting();
    EXPECT_FALSE(view(id).costLine.text);
    change(id, [&](Meeting& meeting) {
        // Stamped with the loop's clock, the one the test controls, and not with the machine's.
        AIUsageRecord call = AIUsageRecord::make(loop.clock().now(), AIUsageRecord::Kind::writing,
                                                 ModelChoice(AIProvider::embeddedLlama, "small"));
        meeting.aiUsage.push_back(call);
    });
    const MeetingCostLine line = view(id).costLine;
    EXPECT_EQ(line.text, "· This meeting: $0 · runs on this computer");
    // 47 is the exact length of the expected text with its closing space; whoever changes the
    // sentence must change the number too. A shorter help text gives a shorter piece and a plain
    // failure.
    EXPECT_EQ(line.help.substr(0, 47), "This month: ~$0.00 (estimate from your rates). ");
}

}  // namespace
}  // namespace nolt::test

namespace nolt::test {
namespace {

const ActionItem& moreItem(const MeetingDetailPresenter::View& view, std::string_view key) {
    // The reference points into the view that was passed in. With a temporary view it is valid
    // only to the end of the full expression, so callers read a field at once and do not keep it.
    // The key must be in the menu, as the result of find is not checked.
    return *std::ranges::find(view.more.items, key, &ActionItem::id);
}

TEST_F(DetailTest, theMoreMenuPinsTheAudioAndDeletesItAfterAskingWithProtectedAudioKeptUnlessChosen) {
    const UUID id = transcribedMeeting({"We ship on Friday."});
    // A copy, so its id and path are still at hand after the meeting's own entry has changed.
    const AudioArtifact heard = meeting(id).audio.front();
    const AudioArtifact unheard = addRecording(id, Source::system, 0.2f);
    const auto fileOf = [&](const AudioArtifact& part) { return *store->repository().audioURL(meeting(id), part); };

    EXPECT_EQ(moreItem(view(id), MoreMenu::keepAudioForever).checked, false);
    actions->more(MoreMenu::keepAudioForever, id);
    EXPECT_EQ(moreItem(view(id), MoreMenu::keepAudioForever).checked, true);
    EXPECT_TRUE(meeting(id).audioRetentionOverride.has_value());
    actions->more(MoreMenu::keepAudioForever, id);
    // The second choice takes the override away instead of storing its opposite, so the meeting
    // follows the general rules again.
    EXPECT_FALSE(meeting(id).audioRetentionOverride.has_value());

    // The untranscribed call recording is protected: only the transcribed one goes by default.
    EXPECT_TRUE(moreItem(view(id), MoreMenu::deleteAudio).enabled);
    actions->more(MoreMenu::deleteAudio, id);
    // The question comes up later through the loop, so it has to be waited for; the patience given
    // limits how long a missing one can hold up the test.
    ASSERT_TRUE(loop.runUntil([&] { return prompts.current().get() != nullptr; }, kServicePatience));
    // Copied before the answer, since the current prompt may be gone once it is answered.
    const Prompt asked = prompts.current().get()->prompt();
    EXPECT_TRUE(asked.title.starts_with("Delete 1 recording ("));
    EXPECT_EQ(asked.message,
              "Meetings: " + meeting(id).title +
                  "\n\nNotes, transcripts and attachments are kept. The recordings cannot be replayed afterwards, and "
                  "this cannot be undone.\n\n1 more recording is protected: " +
                  std::string(RetentionPlanner::explanation(RetentionPlanner::Protection::notTranscribed)));
    ASSERT_EQ(asked.buttons.size(), 3u);
    EXPECT_EQ(asked.buttons[1].label, "Also delete protected audio (1)");
    // The first button deletes only what is not protected; the second, checked above, would take
    // the protected recording as well.
    prompts.current().get()->answer(std::size_t{0});
    ASSERT_TRUE(loop.runUntil([&] { return meeting(id).audio.front().isRemoved(); }, kServicePatience));
    EXPECT_FALSE(std::filesystem::exists(fileOf(heard)));
    EXPECT_TRUE(std::filesystem::exists(fileOf(unheard)));
    EXPECT_FALSE(meeting(id).audio.back().isRemoved());
    // Read from disk, which shows that the deletion was written down there: one entry for the
    // recording that went, none for the one that was kept.
    RetentionLedger ledger = RetentionLedger::load(services.posix, RetentionLedger::url(store->root()));
    ASSERT_EQ(ledger.entries.size(), 1u);
    EXPECT_EQ(ledger.entries[0].artifactID, heard.id);
    EXPECT_EQ(ledger.entries[0].reason, "manual");
    EXPECT_TRUE(alerts().empty());

    // What is left is all protected; deleting now means deleting it.
    actions->more(MoreMenu::deleteAudio, id);
    ASSERT_TRUE(loop.runUntil([&] { return prompts.current().get() != nullptr; }, kServicePatience));
    EXPECT_EQ(prompts.current().get()->prompt().title, "All of this audio is protected");
    // The same index as before but another meaning: with nothing unprotected left, the first
    // button now deletes the protected audio.
    prompts.current().get()->answer(std::size_t{0});
    ASSERT_TRUE(loop.runUntil([&] { return meeting(id).audio.back().isRemoved(); }, kServicePatience));
    EXPECT_FALSE(std::filesystem::exists(fileOf(unheard)));
    EXPECT_FALSE(moreItem(view(id), MoreMenu::deleteAudio).enabled);

    // Cancelled or nothing left: nothing happens but a sentence.
    actions->more(MoreMenu::deleteAudio, id);
    loop.runUntilIdle();
    // No prompt is answered this time: without any audio left there is nothing to ask, only the
    // sentence.
    EXPECT_EQ(alerts(), std::vector<std::string>{"There is no saved audio to delete."});
}

}  // namespace
}  // namespace nolt::test

namespace nolt::test {
namespace {

TEST_F(DetailTest, deletingAudioNeverFollowsALinkedFolderOutOfTheMeeting) {
    const UUID id = transcribedMeeting({"We ship on Friday."});
    // The stored recording lies in a folder of the meeting that is a link to a folder outside
    // the library.
    const std::filesystem::path outside = root.parent_path() / "outside-audio";
    std::filesystem::create_directories(outside);
    const std::filesystem::path file = outside / "track.m4a";
    // The real file is moved, not copied, so the only audio that deleting could reach lies outside
    // the library.
    std::filesystem::rename(*store->repository().audioURL(meeting(id), meeting(id).audio.front()), file);
    std::filesystem::create_directory_symlink(outside, store->repository().directory(id) / "linked");
    // Read as text, the new path lies inside the meeting's folder. Only following the link shows
    // that it leads elsewhere, so a check of the path's text alone would let the deletion through.
    store->modify(
        id, [](Meeting& m) { m.audio.front().relativePath = "linked/track.m4a"; }, MeetingStore::SaveTiming::immediate);

    actions->more(MoreMenu::deleteAudio, id);
    ASSERT_TRUE(loop.runUntil([&] { return prompts.current().get() != nullptr; }, kServicePatience));
    prompts.current().get()->answer(std::size_t{0});
    // Waits for the alert and not for a removal, because a removal must not happen here.
    ASSERT_TRUE(loop.runUntil([&] { return !alerts().empty(); }, kServicePatience));
    EXPECT_TRUE(std::filesystem::exists(file));
    // As the file still exists, the entry must not be marked as removed; otherwise the app would
    // say that audio is gone which is still on disk.
    EXPECT_FALSE(meeting(id).audio.front().isRemoved());
    EXPECT_EQ(alerts(), std::vector<std::string>{"Could not delete some audio in " + meeting(id).title +
                                                 ". It remains on disk."});
}

TEST_F(DetailTest, theLanguageMenuOffersTheLocalEnginesLanguagesAndStoresTheMeetingsChoice) {
    // A copy of the settings, which takes effect only through setSettings. It is changed and
    // stored a second time at the end of the test.
    AppSettings settings = store->settings().get();
    settings.device.transcription = ModelChoice(AIProvider::whisper, "v2");
    store->setSettings(settings);
    const UUID id = newMeeting();
    std::optional<MeetingLanguageMenu> menu = view(id).languageMenu;
    ASSERT_TRUE(menu);
    std::vector<std::string> labels;
    for (const auto& entry : menu->entries) labels.push_back(entry.label);
    // Index 0 follows the settings, 1 is the divider with its empty label, and the engine's own
    // choices begin at 2. English is therefore choice 3 below.
    EXPECT_EQ(labels, (std::vector<std::string>{"Settings: Auto (English)", "", "Auto (English)", "English"}));
    // The new meeting has no language of its own, so the entry for the settings is selected.
    EXPECT_EQ(menu->selected, 0u);

    actions->setTranscriptionLanguage(*menu->choice(3), id);
    EXPECT_EQ(meeting(id).transcriptionLanguage.optional(), TranscriptionLanguage::code("en"));
    // The model gives the same language as the one stored on the meeting, so the choice also
    // reaches the work that asks the model.
    EXPECT_EQ(model->transcriptionLanguage(id), TranscriptionLanguage::code("en"));
    EXPECT_EQ(view(id).languageMenu->selected, 3u);

    // A language the engine does not offer stays visible and chosen; the settings entry clears it.
    actions->setTranscriptionLanguage(TranscriptionLanguage::code("de"), id);
    menu = view(id).languageMenu;
    EXPECT_EQ(menu->entries.back().label, "German (not offered by this engine)");
    // The extra entry is added at the end, so the indices of the others stay as they were.
    EXPECT_EQ(menu->selected, menu->entries.size() - 1);
    EXPECT_FALSE(menu->choice(1));  // the divider
    // The settings entry does have a value, unlike the divider, and choosing it clears the
    // meeting's language instead of storing one.
    actions->setTranscriptionLanguage(*menu->choice(0), id);
    EXPECT_FALSE(meeting(id).transcriptionLanguage.has_value());

    // A cloud engine has no language box.
    settings.device.transcription = ModelChoice(AIProvider::openAI, "whisper-1");
    store->setSettings(settings);
    EXPECT_FALSE(view(id).languageMenu);
}

}  // namespace
}  // namespace nolt::test
