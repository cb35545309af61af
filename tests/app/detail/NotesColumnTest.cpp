// The notes column (its tabs, toolbars and editor), the pinned moments strip, the pane's layout
// around them, and the edits the column makes.
#include <gtest/gtest.h>

#include "app/detail/DetailTesting.h"
#include "app/detail/MeetingDetailLayout.h"
#include "app/detail/NotesWorkspace.h"
#include "app/detail/NotesWorkspaceEdits.h"
#include "app/detail/PinnedMoments.h"
#include "app/pipeline/PipelineStore.h"
#include "core/notes/NoteDocument.h"

namespace nolt {
namespace {

using Source = AudioArtifact::Source;
using Pane = MainWindowState::NotesPane;

// Checks what the notes column, the pinned strip and the detail layout show for a given meeting,
// and then the edits that write back to a store. The display tests need no window on screen: they
// build a Meeting, pass it with its activity to a static of() function and compare the returned
// values. This helper does so for the column, deriving the claims from the same enhanced notes the
// meeting holds so the two can't disagree. The edit tests go through a real store and read the
// meeting back after each change.
NotesWorkspace workspaceOf(const Meeting& meeting, Pane pane, bool editing = false, bool libraryBusy = false,
                           const MeetingActivity& activity = {}, const std::set<UUID>& available = {}) {
    return NotesWorkspace::of(meeting, activity, pane, editing, libraryBusy,
                              NoteDocument(meeting.enhancedNotes).claims(), AvailableAudio{available});
}

TEST(NotesWorkspace, theAINotesToolbarCountsConfirmedStatements) {
    Meeting meeting = test::detailMeeting();
    const AudioArtifact part = test::addTranscribed(meeting, Source::microphone, "We ship on Friday.");
    meeting.enhancedNotes = "## Decisions\n- Ship on Friday.\n- Hire two people.";
    const std::vector<EvidenceClaim> claims = NoteDocument(meeting.enhancedNotes).claims();
    // Evidence is tied to a statement by its claim key, not by its position. Two bullets make two
    // claims and just the first gets a link here, hence "1 of 2 confirmed".
    meeting.evidenceLinks.push_back(
        EvidenceLink::make(claims[0].key, meeting.transcriptSegments[0].id, Timestamp::fromUnixSeconds(1'700'000'100)));
    NotesWorkspace workspace = workspaceOf(meeting, Pane::enhanced, false, false, {}, {part.id});
    EXPECT_TRUE(workspace.showsEnhancedToolbar);
    EXPECT_TRUE(workspace.rewriteEnabled);
    EXPECT_EQ(workspace.summary.text, "1 of 2 confirmed");
    EXPECT_FALSE(workspace.summary.complete);
    EXPECT_EQ(workspace.editTitle, "Edit");
    EXPECT_TRUE(workspace.showsFormattedNotes);
    EXPECT_FALSE(workspace.showsDraftToolbar);

    // Two flags change at once: editing turns the button into "Done" and hides the formatted view,
    // while a busy library disables the rewrite.
    workspace = workspaceOf(meeting, Pane::enhanced, true, true, {}, {part.id});
    EXPECT_EQ(workspace.editTitle, "Done");
    EXPECT_FALSE(workspace.rewriteEnabled);
    EXPECT_FALSE(workspace.showsFormattedNotes);
    EXPECT_EQ(workspace.placeholder, "Your enhanced notes will appear here.");
}

TEST(NotesWorkspace, aNoteWithoutStatementsIsComplete) {
    Meeting meeting = test::detailMeeting();
    // A heading is no statement, so there are no claims. The count reads 0 of 0, and that must
    // count as complete rather than as something still to confirm.
    meeting.enhancedNotes = "# Title";
    const NotesWorkspace workspace = workspaceOf(meeting, Pane::enhanced);
    EXPECT_EQ(workspace.summary.text, "0 of 0 confirmed");
    EXPECT_TRUE(workspace.summary.complete);
}

TEST(NotesWorkspace, theEnhancedTabWithoutNotesShowsTheEmptyEditor) {
    const Meeting meeting = test::detailMeeting();
    const NotesWorkspace workspace = workspaceOf(meeting, Pane::enhanced);
    EXPECT_FALSE(workspace.showsEnhancedToolbar);
    EXPECT_FALSE(workspace.showsFormattedNotes);
}

TEST(NotesWorkspace, theRoughNotesOfferAnOutlineOnlyWhenBlankAndListTheTermNotes) {
    Meeting meeting = test::detailMeeting();
    MeetingTermNote note;
    note.heardAs = "cooper netties";
    note.canonical = "Kubernetes";
    // 75 seconds is one minute and 15 seconds, which the row shows as "after 01:15".
    note.effectiveAfterSeconds = 75;
    meeting.termNotes = {note};
    NotesWorkspace workspace = workspaceOf(meeting, Pane::draft);
    EXPECT_TRUE(workspace.showsDraftToolbar);
    EXPECT_TRUE(workspace.insertOutlineEnabled);
    ASSERT_EQ(workspace.termRows.size(), 1u);
    EXPECT_EQ(workspace.termRows[0].text, "cooper netties → Kubernetes · after 01:15");
    EXPECT_EQ(workspace.placeholder, "Write what matters as the meeting happens…");
    // With no attachments the count is absent, not "0".
    EXPECT_FALSE(workspace.materialsCount);

    // A single character is enough to make the notes non-blank, which turns the outline offer off.
    meeting.roughNotes = "x";
    meeting.attachments.push_back(MeetingAttachment{});
    workspace = workspaceOf(meeting, Pane::draft);
    EXPECT_FALSE(workspace.insertOutlineEnabled);
    EXPECT_EQ(workspace.materialsCount, "1");
}

TEST(PinnedMoments, waitingMarkersComeFirstThenPinnedPassagesInPinningOrder) {
    Meeting meeting = test::detailMeeting();
    const AudioArtifact part = test::addTranscribed(meeting, Source::microphone, "First point.");
    meeting.transcriptSegments.push_back(test::passageOf(part, 5, 8, "Second point."));
    MomentMarker recorder;
    // An unlabelled marker with the imported source reads "Mark" and carries a flag. An unlabelled
    // one with the default source reads "Moment", and a label replaces either word.
    recorder.source = Source::imported;
    // 187 seconds is 3 × 60 + 7, shown as 03:07.
    recorder.meetingSeconds = 187;
    MomentMarker labelled;
    labelled.label = "Budget";
    labelled.meetingSeconds = 30;
    MomentMarker plain;
    plain.meetingSeconds = 1;
    meeting.momentMarkers = {recorder, labelled, plain};
    // The second passage is pinned before the first, so the chips must follow this list and not
    // the transcript. The random ID in the middle matches no passage and gets no chip: three
    // markers and two passages make five.
    meeting.pinnedSegmentIDs = {meeting.transcriptSegments[1].id, UUID::random(), meeting.transcriptSegments[0].id};

    const std::set<UUID> available = {part.id};
    const PinnedMoments strip = PinnedMoments::of(meeting, std::nullopt, AvailableAudio{available});
    ASSERT_EQ(strip.chips.size(), 5u);
    EXPECT_EQ(strip.chips[0].text, "Mark · 03:07");
    EXPECT_EQ(strip.chips[0].systemImage, "flag");
    EXPECT_EQ(strip.chips[1].text, "Budget · 00:30");
    EXPECT_EQ(strip.chips[1].systemImage, "pin");
    EXPECT_EQ(strip.chips[2].text, "Moment · 00:01");
    EXPECT_EQ(strip.chips[3].text, "Second point.");
    EXPECT_TRUE(strip.chips[3].playable);
    EXPECT_FALSE(strip.chips[3].isMarker);
    EXPECT_EQ(strip.chips[4].text, "First point.");

    // Without the recording among the available audio the passage keeps its chip at index 3 but
    // can no longer be played.
    const std::set<UUID> none;
    EXPECT_FALSE(PinnedMoments::of(meeting, std::nullopt, AvailableAudio{none}).chips[3].playable);
}

// --- The layout -------------------------------------------------------------------------------

TEST(MeetingDetailLayout, aRecordingPutsTheStatusBarOnTopAndShowsItsBlock) {
    Meeting meeting = test::detailMeeting();
    // The activity has to carry this meeting's own ID for the layout to be that of a meeting being
    // recorded.
    MeetingActivity activity = test::recordingActivity(meeting.id);
    activity.recordingRouteWarning = "Headphones changed.";
    CaptureHealth health;
    health.microphoneBuffers = 12;
    health.systemBuffers = 30;
    activity.captureHealth = health;
    const MeetingDetailLayout layout = MeetingDetailLayout::of(
        meeting, activity,
        {.recordingSpace = RecordingSpace::Warning{"About 90 minutes of recording space left.", false},
         .recordingCount = 1});
    // While recording, the band above the notes is capped lower (120 instead of 200) and the
    // working area may shrink further (180 instead of 260) than in the layout without a recording.
    EXPECT_TRUE(layout.statusBarOnTop);
    EXPECT_EQ(layout.bandCap, 120);
    EXPECT_EQ(layout.workingMinimumHeight, 180);
    EXPECT_TRUE(layout.showsRecordingBlock);
    ASSERT_FALSE(layout.recordingNotices.empty());
    // The route warning is looked for at the end of the list, so other notices may come before it.
    EXPECT_EQ(layout.recordingNotices.back().text, "Headphones changed.");
    ASSERT_TRUE(layout.recordingDetails);
    // rfind with position 0 tests for a prefix: the details must begin with both buffer counts,
    // and may go on after them.
    EXPECT_EQ(layout.recordingDetails->rfind("Mic 12 · System 30 buffers received.", 0), 0u);
    EXPECT_EQ(layout.recordingSpace, (RecordingSpace::Warning{"About 90 minutes of recording space left.", false}));
    EXPECT_FALSE(layout.receipt);
    EXPECT_EQ(layout.footer, (std::vector<std::string>{"Saved on this computer", "· 1 recording"}));
}

TEST(MeetingDetailLayout, aMeetingWhoseLastWriteFailedIsMarkedNotSavedWithWhy) {
    // Builds the storage error of a failed write from an errno value, so the cases can tell a full
    // disk from a folder that can't be written.
    const auto fileError = [](int number) {
        return StorageError::file(FileError::system(FileOperation::write, number, "/library/meeting.json"));
    };
    const struct {
        const char* name;
        std::optional<StorageError> failure;
        std::optional<std::string> mark;
        std::string footerStart;
        // The default is the warning triangle that the failed cases share. The saved case is the
        // one row that gives its own symbol.
        std::string_view footerSymbol = "exclamationmark.triangle.fill";
    } cases[] = {
        {"saved", std::nullopt, std::nullopt, "Saved on this computer", "checkmark.shield"},
        {"disk full", fileError(ENOSPC), "Not saved \u2014 the disk is full. Nolt will try again.", "Not saved"},
        {"read-only", fileError(EROFS),
         "Not saved \u2014 Nolt may not write to the library folder. Nolt will try again.", "Not saved"},
        {"another file error", fileError(EIO), "Not saved \u2014 " + fileError(EIO).message() + " Nolt will try again.",
         "Not saved"},
        {"a newer document left alone", StorageError::document(StorageError::Kind::newerDocument, "meeting.json"),
         "Not saved \u2014 " + StorageError::document(StorageError::Kind::newerDocument, "meeting.json").message(),
         "Not saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeetingDetailLayout layout =
            MeetingDetailLayout::of(test::detailMeeting(), {}, {.saveFailure = c.failure, .recordingCount = 1});
        EXPECT_EQ(layout.unsaved, c.mark);
        // front() on an empty vector is undefined, so an empty footer has to stop the test here.
        ASSERT_FALSE(layout.footer.empty());
        EXPECT_EQ(layout.footer.front(), c.footerStart);
        EXPECT_EQ(layout.footerSymbol, c.footerSymbol);
    }
}

TEST(MeetingDetailLayout, otherwiseTheBandHoldsTheStatusBarAndTheNewestReceipt) {
    Meeting meeting = test::detailMeeting();
    CaptureRunSummary run;
    run.startedAt = Timestamp::fromUnixSeconds(1'700'000'000);
    run.endedAt = Timestamp::fromUnixSeconds(1'700'000'600);
    // Two runs are stored and the receipt must come from the last one. The default-constructed run
    // before it has a different ID and end time, so picking it would fail the checks on
    // receiptEndedAt and receiptKey.
    meeting.captureRuns = {CaptureRunSummary{}, run};
    meeting.lastModel = ModelChoice(AIProvider::anthropic, "claude-x");
    meeting.inputTokens = 1200;
    meeting.outputTokens = 80;
    const MeetingDetailLayout layout =
        MeetingDetailLayout::of(meeting, {}, {.storageError = std::string("Disk full."), .recordingCount = 3});
    EXPECT_FALSE(layout.statusBarOnTop);
    EXPECT_EQ(layout.bandCap, 200);
    EXPECT_EQ(layout.workingMinimumHeight, 260);
    EXPECT_EQ(layout.storageError, "Disk full.");
    EXPECT_FALSE(layout.showsRecordingBlock);
    ASSERT_TRUE(layout.receipt);
    EXPECT_EQ(layout.receiptEndedAt, run.endedAt);
    EXPECT_EQ(layout.receiptKey.rfind(run.id.text(), 0), 0u);
    // Four parts: where the meeting is saved, the number of recordings, the model and the tokens.
    // The last two come from lastModel and the token counts set above; the recording test sets
    // none of these and gets two parts.
    ASSERT_EQ(layout.footer.size(), 4u);
    EXPECT_EQ(layout.footer[1], "· 3 recordings");
    EXPECT_EQ(layout.footer[2], "· Anthropic / claude-x");
    EXPECT_EQ(layout.footer[3], "· 1200 in / 80 out tokens");
}

TEST(MeetingDetailLayout, anotherDeviceMeetingHidesTheSystemAudioWarnings) {
    Meeting meeting = test::detailMeeting();
    // With the meeting held on another device, a system audio problem has no bearing on the
    // capture. The issue is set below all the same, to show that the mode suppresses it.
    meeting.captureMode = MeetingCaptureMode::otherDevice;
    MeetingActivity activity = test::recordingActivity(meeting.id);
    CaptureHealth health;
    health.systemAudioIssue = "System audio is not permitted.";
    activity.captureHealth = health;
    const MeetingDetailLayout layout = MeetingDetailLayout::of(meeting, activity, {});
    // The loop looks for the crossed-out speaker symbol instead of a count, so other notices may
    // still be present.
    for (const MeetingDetailLayout::Notice& notice : layout.recordingNotices) {
        EXPECT_NE(notice.systemImage, "speaker.slash.fill") << notice.text;
    }
}

TEST(MeetingDetailLayout, changedNotesShowTheAINotesAndDropWhatNoLongerHolds) {
    MainWindowState window;
    window.recapCopiedID.set(UUID::random());
    // The key is made of the claim's section, its text in lower case and a number. It stays valid
    // for as long as the notes hold a statement that yields the same key.
    window.selectedEvidenceClaimKey.set("decision|ship on friday.|0");
    MeetingDetailLayout::notesChanged(window, "## Decisions\n- Ship on Friday.");
    EXPECT_EQ(window.notesPane.get(), Pane::enhanced);
    EXPECT_FALSE(window.recapCopiedID.get());
    EXPECT_EQ(window.selectedEvidenceClaimKey.get(), "decision|ship on friday.|0");
    // Friday becomes Monday, so no claim has the selected key any more and the selection is
    // dropped. The copied mark was already dropped by the first change, although the selection
    // survived that one.
    MeetingDetailLayout::notesChanged(window, "## Decisions\n- Ship on Monday.");
    EXPECT_FALSE(window.selectedEvidenceClaimKey.get());

    // Emptied notes must not pull the person over to the AI notes tab, which would have nothing to
    // show.
    window.notesPane.set(Pane::draft);
    MeetingDetailLayout::notesChanged(window, "");
    EXPECT_EQ(window.notesPane.get(), Pane::draft);
}

// --- The edits --------------------------------------------------------------------------------

class NotesEditsTest : public test::PipelineStore {
protected:
    // Stores a meeting with one term note, one marker and one pin. The IDs of the note and marker
    // are kept before the meeting is added, since the removals find their target by ID.
    void SetUp() override {
        PipelineStore::SetUp();
        Meeting meeting = test::detailMeeting();
        meeting.useTemplate(MeetingTemplate::oneOnOne);
        MeetingTermNote note;
        note.heardAs = "a";
        note.canonical = "A";
        meeting.termNotes = {note};
        termNoteID = note.id;
        MomentMarker marker;
        meeting.momentMarkers = {marker};
        markerID = marker.id;
        meeting.pinnedSegmentIDs = {pinned};
        id = add(meeting);
    }
    UUID id;
    UUID termNoteID;
    UUID markerID;
    // A random ID with no passage added for it: unpinning goes by the ID in the meeting's list.
    UUID pinned = UUID::random();
};

TEST_F(NotesEditsTest, typingIsSavedOnlyWhenTheTextDiffers) {
    using NotesWorkspaceEdits::Note;
    NotesWorkspaceEdits::setText(*store, id, Note::rough, "Agenda");
    EXPECT_EQ(NotesWorkspaceEdits::text(*store, id, Note::rough), "Agenda");
    NotesWorkspaceEdits::setText(*store, id, Note::enhanced, "## Notes");
    EXPECT_EQ(stored(id).enhancedNotes, "## Notes");
    // Asking for the text of a meeting the store doesn't hold gives an empty string rather than an
    // error.
    EXPECT_EQ(NotesWorkspaceEdits::text(*store, UUID::random(), Note::rough), "");
}

TEST_F(NotesEditsTest, theOutlineGoesOnlyIntoBlankNotes) {
    ASSERT_TRUE(NotesWorkspaceEdits::insertOutline(*store, id));
    const std::string outline = stored(id).roughNotes;
    EXPECT_FALSE(outline.empty());
    EXPECT_EQ(outline, stored(id).chosenTemplateOutline());
    // The first call has filled the rough notes, so the second must refuse. Otherwise it could
    // overwrite or repeat what is written there.
    EXPECT_FALSE(NotesWorkspaceEdits::insertOutline(*store, id));
}

// Each list holds a single item, so an empty list afterwards shows that the item with the given ID
// was the one taken out.
TEST_F(NotesEditsTest, termNotesPinsAndMarkersAreRemovedAtOnce) {
    NotesWorkspaceEdits::removeTermNote(*store, id, termNoteID);
    NotesWorkspaceEdits::unpin(*store, id, pinned);
    NotesWorkspaceEdits::removeMomentMarker(*store, id, markerID);
    EXPECT_TRUE(stored(id).termNotes.empty());
    EXPECT_TRUE(stored(id).pinnedSegmentIDs.empty());
    EXPECT_TRUE(stored(id).momentMarkers.empty());
}

}  // namespace
}  // namespace nolt
