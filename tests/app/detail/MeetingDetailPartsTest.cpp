// The library window's notes play, test and confirm passages through the same operations as
// the detail pane, and failures go to the app model's one alert unless told otherwise.
#include <gtest/gtest.h>

#include "DetailFixture.h"
#include "app/detail/MeetingHeaderEdits.h"
#include "app/detail/MoreMenu.h"
#include "app/exports/MeetingExportFormat.h"
#include "app/recorder/RecordingTitlePresentation.h"
#include "app/detail/DetailTesting.h"

namespace nolt::test {
namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own. GoogleTest
// makes a new object of it for each test, so what one test does to the fixture's members is gone
// in the next.
class DetailPartsTest : public DetailFixture {};

TEST_F(DetailPartsTest, theWindowsNotesPlayThroughThePanesPlayer) {
    const UUID id = transcribedMeeting({"We ship on Friday."});
    const TranscriptSegment passage = meeting(id).transcriptSegments[0];
    LibraryNoteActions& notes = parts->detail->windowNotes;
    int changes = 0;
    Subscription watched = notes.observePlayback([&] { ++changes; });

    EXPECT_TRUE(notes.hasSavedAudio(passage, meeting(id)));
    EXPECT_FALSE(notes.playingPassage());
    notes.play(passage, id);
    // The loop runs until idle before anything is read, so whatever play() has put on it is done
    // by then.
    loop.runUntilIdle();
    // The streamed part is evaluated only when the expectation fails, that is when there is an
    // alert, so front() is not called on an empty list.
    EXPECT_TRUE(alerts().empty()) << alerts().front();
    EXPECT_EQ(notes.playingPassage(), passage.id);
    // The pane's own row shows the passage as playing although none of the pane's controls was
    // used: window and pane share one player.
    EXPECT_TRUE(view(id).passages->row(0).playing);
    EXPECT_GT(changes, 0);
    // Not heard to its end: the statement cannot be confirmed with it.
    EXPECT_FALSE(notes.playedPassages(id).contains(passage.id));
    EXPECT_FALSE(notes.confirm("k1", passage.id, id));

    // Once the window stops watching, a pause tells it nothing.
    watched.reset();
    // Taken after the reset, so the comparison below covers only what happens once nobody watches.
    const int told = changes;
    // Playing the passage that is already playing is what pauses it.
    notes.play(passage, id);
    loop.runUntilIdle();
    EXPECT_EQ(changes, told);
}

TEST_F(DetailPartsTest, aNewSelectionForgetsThePassagesPlayedSoTheyMustBePlayedAgain) {
    const UUID id = transcribedMeeting({"We ship on Friday."});
    const TranscriptSegment passage = meeting(id).transcriptSegments[0];
    LibraryNoteActions& notes = parts->detail->windowNotes;
    notes.play(passage, id);
    loop.runUntilIdle();
    // Starting a passage does not make it count as played; the player has to reach its end.
    // Without this step the set below would stay empty.
    parts->player.reachEnd();
    // An assertion rather than an expectation: if nothing had been played, the empty set after
    // forgetting would prove nothing.
    ASSERT_TRUE(notes.playedPassages(id).contains(passage.id));

    notes.forgetPlayedPassages();
    EXPECT_TRUE(notes.playedPassages(id).empty());
    EXPECT_FALSE(notes.confirm("k1", passage.id, id));
}

TEST_F(DetailPartsTest, withoutAnAlertHookFailuresGoToTheModelsAlert) {
    // A second set of parts over the fixture's store, model and window, given no alert hook.
    // Designated initializers must follow the order in which the fields are declared, and a field
    // left out takes its default.
    MeetingDetailParts own({.loop = loop,
                            .workers = services.workers,
                            .store = *store,
                            .model = *model,
                            .window = window,
                            .files = services.posix,
                            .playback = parts->playback,
                            .clips = parts->clips,
                            .briefs = *parts->briefs,
                            .retention = *parts->retention,
                            .fileWatch = *fileWatch,
                            .consentPreferences = parts->consentPreferences,
                            .deviceDefaults = defaults,
                            .panels = parts->fileQuestions,
                            .reader = *parts,
                            .opener = *parts,
                            .clipboard = *parts,
                            .feedback = *parts});
    const UUID id = newMeeting();
    // A random id belongs to no moment of the new meeting, so this play is certain to fail.
    own.moments.play(UUID::random(), id);
    EXPECT_EQ(model->alert.get(), std::string(AttachmentMomentPlayback::unavailable));
    // The fixture's own list stays empty, so the failure was told in one place and not in both.
    EXPECT_TRUE(alerts().empty());
}

TEST_F(DetailPartsTest, theOtherParticipantsAudioStaysOnlyWhileItsOwnMeetingRecordsOrIsProcessed) {
    const UUID recorded = newMeeting();
    const UUID processed = newMeeting();
    const UUID idle = newMeeting();
    startRecording(recorded);
    // Set by hand to stand for processing, so the two meetings are busy for different reasons: one
    // records, the other is the model's busy meeting.
    model->busyID.set(processed);
    MeetingConsentActions& consent = parts->detail->consent;
    for (const UUID& id : {recorded, processed}) {
        // Cleared on each pass, because the comparison below is with a list of exactly one
        // message; one left from the first meeting would fail the second.
        alerts().clear();
        consent.removeOtherParticipants(id);
        EXPECT_EQ(alerts(), std::vector<std::string>{std::string(ConsentRemoval::busy)});
    }
    alerts().clear();
    // Another meeting records and a third is processed at this moment, yet this one gets a
    // different answer: being busy is judged for the meeting asked about, not for the app.
    consent.removeOtherParticipants(idle);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0], ConsentRemoval::busy);
    model->busyID.set(std::nullopt);
}

TEST_F(DetailPartsTest, exportingAsMarkdownHandsTheMeetingToTheExport) {
    const UUID id = newMeeting();
    actions->more(MoreMenu::exportMarkdown, id);
    loop.runUntilIdle();
    EXPECT_EQ(parts->markdownExports, std::vector<UUID>{id});
    EXPECT_TRUE(alerts().empty());
}

TEST_F(DetailPartsTest, theMenusFileExportsAndPackageHandTheMeetingToTheirExport) {
    const UUID id = newMeeting();
    // Pairs in the order of the calls. The whole lists are compared at the end, so a wrong
    // meeting, a wrong extension, a changed order or a double export would each fail.
    std::vector<std::pair<UUID, std::string>> expected;
    // Goes through the formats' own list, so a format added there is tested here without a change,
    // provided the menu takes its key.
    for (const MeetingExportFormat format : MeetingExportFormats::all) {
        actions->more(MeetingExportFormats::key(format), id);
        expected.emplace_back(id, MeetingExportFormats::extension(format));
    }
    actions->more(MoreMenu::exportConfirmedNotes, id);
    expected.emplace_back(id, "package");
    loop.runUntilIdle();
    EXPECT_EQ(parts->fileExports, expected);
    // Markdown has a path of its own, tested above; none of these exports may end up in it.
    EXPECT_TRUE(parts->markdownExports.empty());
}

TEST_F(DetailPartsTest, aFreshTwoTrackRecordingListsBothRecordingsAvailableAndPlaysThem) {
    const UUID id = newMeeting();
    startRecording(id);
    // Both tracks come from the one source and are told apart by the first argument. Each needs
    // some audio, as the meeting is expected to keep two recordings after the stop.
    sources.made.at("screen")->deliver(Source::microphone, 0.0, 4800, 0.1f);
    sources.made.at("screen")->deliver(Source::system, 0.0, 4800, 0.1f);
    loop.runUntilIdle();
    run(model->stop(RecordingStopIntent::keep, false));
    ASSERT_EQ(meeting(id).audio.size(), 2u);

    const TranscriptPane pane = view(id).transcript;
    ASSERT_EQ(pane.recordings.size(), 2u);
    EXPECT_EQ(pane.recordingsTitle, "Saved recordings (2)");
    for (const TranscriptPane::Recording& recording : pane.recordings) {
        EXPECT_TRUE(recording.fullyAvailable) << recording.title;
    }
    // A recording is played by the id of its first artifact, and the activity below names the same
    // id as the one playing.
    actions->playRecording(pane.recordings[0].firstArtifactID, id);
    loop.runUntilIdle();
    EXPECT_TRUE(alerts().empty()) << alerts().front();
    EXPECT_EQ(view(id).activity.playbackArtifactID, pane.recordings[0].firstArtifactID);
}

TEST_F(DetailPartsTest, onceAFailedRecordingsAudioIsSavedTheStatusNoLongerSaysFinishingAudio) {
    const UUID id = newMeeting();
    change(id, [](Meeting& m) { m.roughNotes = "Ship it"; });
    startRecording(id);
    sources.made.at("screen")->deliver(Source::microphone, 0.0, 4800, 0.1f);
    loop.runUntilIdle();
    model->capture()->sourceFailed("Could not save microphone audio: the disk is full.");
    loop.runUntilIdle();
    std::vector<std::optional<std::string>> whileWorking;
    // Called from inside the transcribing and writing steps, the only moments when their progress
    // can be seen. It refers to locals of this test, so the work has to end before the test does;
    // the settle below sees to that.
    const auto look = [&] { whileWorking.push_back(view(id).statusBar.primary.progress); };
    ai.onTranscribe = look;
    ai.onWrite = look;
    loop.advance(1);
    // Stopping and processing are tracked by separate ids, so both must be empty before the work
    // counts as over.
    settle([&] { return !model->stoppingID.get() && !model->busyID.get(); });
    ASSERT_TRUE(model->alert.get());
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the alert begins with this text.
    EXPECT_EQ(model->alert.get()->rfind("Recording stopped unexpectedly", 0), 0u);
    // The saved audio is being transcribed and written up: that is what the indicator says.
    ASSERT_FALSE(whileWorking.empty());
    // The loop alone would also pass on an empty list, which is why the list is asserted to have
    // entries first.
    for (const std::optional<std::string>& progress : whileWorking) EXPECT_EQ(progress, "Creating notes…");
    EXPECT_FALSE(view(id).statusBar.primary.progress);
}

TEST_F(DetailPartsTest, aRecorderMeetingShowsItsDefaultTitleAndOffersASubject) {
    settings([](AppSettings& settings) { settings.device.writing = ModelChoice(AIProvider::ollama, "llama3"); });
    const UUID id = newMeeting();
    change(id, [](Meeting& meeting) {
        meeting.title = "iPhone recording";
        meeting.recorderCapture = test::recorderOrigin();
        meeting.enhancedNotes = "## Notes\n- We ship on Friday.";
    });
    const MeetingHeader header = view(id).header;
    // The device's plain default is shown as the device and its time, not as stored.
    EXPECT_NE(header.title, "iPhone recording");
    // Compared with the presentation's own result instead of a fixed text, since the title shown
    // contains a time.
    EXPECT_EQ(header.title, RecordingTitlePresentation::displayTitle(meeting(id)));
    EXPECT_TRUE(header.offersSubject);
    EXPECT_TRUE(header.subjectEnabled);

    // Typing the title as shown stores nothing; another one drops the default.
    const auto shown = [](const Meeting& stored) { return RecordingTitlePresentation::displayTitle(stored); };
    // The function passed last tells setTitle what the field showed. Typed text equal to that is
    // no edit, so the stored default survives; saving it would freeze the shown device and time as
    // a title of the person's own.
    MeetingHeaderEdits::setTitle(*store, id, header.title, shown);
    EXPECT_EQ(meeting(id).title, "iPhone recording");
    MeetingHeaderEdits::setTitle(*store, id, "Budget review", shown);
    EXPECT_FALSE(view(id).header.offersSubject);
}

TEST_F(DetailPartsTest, theCallsPlaceGoesThroughTheModelUntilAudioExists) {
    const UUID id = newMeeting();
    actions->chooseCaptureMode(MeetingCaptureMode::otherDevice, id);
    EXPECT_EQ(meeting(id).captureMode, MeetingCaptureMode::otherDevice);
    // The app model took it: the next recording's setup follows it.
    EXPECT_EQ(model->setupCaptureMode.get(), MeetingCaptureMode::otherDevice);

    // From here the meeting has audio, so the choice changes this meeting alone: it goes to
    // thisComputer while the model's setup stays at otherDevice.
    addRecording(id, Source::microphone, 0.2f);
    actions->chooseCaptureMode(MeetingCaptureMode::thisComputer, id);
    EXPECT_EQ(meeting(id).captureMode, MeetingCaptureMode::thisComputer);
    EXPECT_EQ(model->setupCaptureMode.get(), MeetingCaptureMode::otherDevice);
    // No meeting has this id; the call only has to return without harm.
    actions->chooseCaptureMode(MeetingCaptureMode::otherDevice, UUID::random());
}

TEST_F(DetailPartsTest, theHeaderFilesAndTagsTheMeeting) {
    const UUID id = newMeeting();
    // A header is a snapshot, so it is fetched again after every change below.
    MeetingHeader header = view(id).header;
    EXPECT_EQ(header.folderLabel, "Unfiled");
    EXPECT_EQ(header.folderSymbol, "tray");
    EXPECT_EQ(header.folderAccessibleName, "Folder: Unfiled");
    // The list is "Unfiled", then the folders, then "New folder…" behind a divider. Without
    // folders the last entry has index 1; once "Design" exists it takes index 1 and "New folder…"
    // moves to 2.
    ASSERT_EQ(header.folderItems.size(), 2u);
    EXPECT_TRUE(header.folderItems[0].checked);
    EXPECT_TRUE(header.folderItems[1].dividerBefore);
    EXPECT_TRUE(header.tags.empty());
    EXPECT_EQ(header.tagPlaceholder, "Add tag");
    EXPECT_EQ(header.tagFieldWidth, 64);

    const std::optional<MeetingFolder> design = store->createFolder("Design");
    ASSERT_TRUE(design);
    header = view(id).header;
    ASSERT_EQ(header.folderItems.size(), 3u);
    EXPECT_TRUE(MeetingHeaderEdits::fileAs(*store, id, header.folderItems[1]));
    EXPECT_EQ(meeting(id).folderID.optional(), design->id);
    header = view(id).header;
    EXPECT_EQ(header.folderLabel, "Design");
    EXPECT_EQ(header.folderSymbol, "folder");
    // The folder's name stands between Unicode isolate marks (U+2068 and U+2069), so a name
    // written right to left cannot reorder the words around it.
    EXPECT_EQ(header.folderAccessibleName, "Folder: \u2068Design\u2069");
    EXPECT_TRUE(header.folderItems[1].checked);
    // "New folder…" is the window's: the folder prompt files the meeting in what it creates.
    EXPECT_FALSE(MeetingHeaderEdits::fileAs(*store, id, header.folderItems[2]));
    actions->newFolder(id);
    ASSERT_TRUE(window.folderPrompt.get());
    EXPECT_EQ(window.folderPrompt.get()->thenFile, id);
    // The meeting outlives its folder and is shown as unfiled again.
    store->deleteFolder(design->id);
    EXPECT_EQ(view(id).header.folderLabel, "Unfiled");

    MeetingHeaderEdits::commitTags(*store, id, "  #Design   review ");
    MeetingHeaderEdits::commitTags(*store, id, "design review, Budget,");
    MeetingHeaderEdits::commitTags(*store, id, "   ");
    // The first input loses its "#" and outer spaces, and its inner run of spaces becomes one:
    // "Design review". The second is split at commas: "design review" repeats a tag apart from
    // case and is dropped, "Budget" is added, and the trailing comma adds nothing. The blank input
    // adds nothing either.
    EXPECT_EQ(meeting(id).tags(), (std::vector<std::string>{"Design review", "Budget"}));
    header = view(id).header;
    ASSERT_EQ(header.tags.size(), 2u);
    EXPECT_EQ(header.tags[1].text, "Budget");
    EXPECT_EQ(header.tags[1].removeHelp, "Remove tag \u201C\u2068Budget\u2069\u201D");
    EXPECT_EQ(header.tags[1].removeAccessibleName, "Remove tag Budget");
    // Once there is a tag, the placeholder gets shorter and the field narrower, from 64 to 44.
    EXPECT_EQ(header.tagPlaceholder, "Add");
    EXPECT_EQ(header.tagFieldWidth, 44);
    MeetingHeaderEdits::removeTag(*store, id, "Design review");
    EXPECT_EQ(meeting(id).tags(), (std::vector<std::string>{"Budget"}));

    // A meeting gone meanwhile takes no edit.
    MeetingHeaderEdits::commitTags(*store, UUID::random(), "Lost");
    MeetingHeaderEdits::removeTag(*store, UUID::random(), "Budget");
}

TEST_F(DetailPartsTest, theTranscriptButtonSaysWhatItWillDo) {
    const UUID id = newMeeting();
    EXPECT_EQ(view(id).header.transcriptToggle, "Hide transcript");
    window.showTranscript.set(false);
    EXPECT_EQ(view(id).header.transcriptToggle, "Show transcript");
}

}  // namespace
}  // namespace nolt::test
