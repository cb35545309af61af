// The story chapters sheet over a real store: a new chapter saved as a draft joins the meeting
// at its end with its passages in transcript order, a limit broken or a chapter changed
// elsewhere is refused with its sentence and nothing written while a title and text at their
// limits are kept, a reviewed save binds the review
// to the prepared copy, a finished export says where it went, deleting keeps the other chapters
// in order, and the card and folder texts.
#include "app/playback/StoryChaptersSheet.h"

#include "app/pipeline/FakeAudioPlayer.h"
#include "app/pipeline/PipelineStore.h"
#include "app/speech/SilentRecordings.h"
#include "core/notes/StoryChapterSelection.h"
#include "support/app/FakeFileQuestions.h"
#include "support/platform/FakeDesktop.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// Cutting is the package's (its own tests cut real clips): here a clip is a few bytes.
class WrittenClips final : public ClipCutter {
public:
    // Both paths are taken by value, so they are copied into the coroutine's frame. The source and
    // the two times are ignored, and the result is success with a small file at the clip's path,
    // so an export finds a clip there without any sound being decoded.
    Task<std::expected<void, std::string>> cutClip(fs::path, double, double, fs::path clip) override {
        test::writeFile(clip, "clip");
        co_return std::expected<void, std::string>{};
    }
};

// Members are built in the order they are declared, so what a later one is given must stand above
// it: audio and clips before package, log before player, player before playback. The sheet is
// declared after the things it is given, so it is destroyed before them.
class StoryChaptersSheetTest : public test::PipelineStore {
protected:
    // The base's set-up runs first, because the lines below use the store. The meeting must then
    // be saved before the sheet opens, since the sheet is opened by the meeting's id.
    void SetUp() override {
        PipelineStore::SetUp();
        Meeting meeting(Timestamp(0));
        meeting.audio = {
            AudioArtifact{.source = AudioArtifact::Source::microphone, .relativePath = "microphone-1.m4a"}};
        // The passages run 0 to 5, 10 to 15 and 20 to 25 seconds, titled from "Passage 1". They
        // all point at the one microphone recording, and the export test relies on the middle
        // one's times.
        for (int i = 0; i < 3; ++i) {
            meeting.transcriptSegments.push_back(TranscriptSegment{.audioArtifactID = meeting.audio[0].id,
                                                                   .startSeconds = 10.0 * i,
                                                                   .endSeconds = 10.0 * i + 5,
                                                                   .text = "Passage " + std::to_string(i + 1)});
        }
        id = add(std::move(meeting));
        // The file has the same name as the artifact's relative path. The listening test needs it
        // on disk, because a recording that is listed but has no file cannot be played.
        fs::create_directories(store->repository().directory(id));
        test::writeFile(store->repository().directory(id) / "microphone-1.m4a", "sound");
        actions =
            std::make_unique<SavedAudioActions>(SavedAudioActions::Services{.store = *store,
                                                                            .files = services.posix,
                                                                            .playback = playback,
                                                                            .groups = &SavedRecordingGroup::groups,
                                                                            .alert = alert()});
        made = std::make_unique<StoryChaptersSheet>(StoryChaptersSheet::Services{.loop = loop,
                                                                                 .clock = loop.clock(),
                                                                                 .store = *store,
                                                                                 .files = services.posix,
                                                                                 .package = package,
                                                                                 .audio = *actions,
                                                                                 .panels = panels,
                                                                                 .desktop = desktop,
                                                                                 .shown = shown});
        // The window's value is set as well as the sheet opened, so a test can see that closing
        // the sheet clears it.
        shown.set(id);
        made->open(id);
    }
    // The meeting is looked up again at each call, so an index counts in the transcript as it is
    // stored now. Erasing the first passage would make segment(0) the former second one.
    const TranscriptSegment& segment(std::size_t i) { return stored(id).transcriptSegments[i]; }
    // This needs an open editor, because the optional is dereferenced unchecked. After a save that
    // succeeds the editor is gone, so tests look at the state's own editor there instead.
    const StoryChaptersSheet::Editor& editor() { return *made->state.get().editor; }
    // Prepares the editor's sharing copy; whether one was made.
    ::testing::AssertionResult prepared() {
        // Preparing finishes on the loop, so the loop is run until the editor is no longer busy,
        // within a limit of 10. Being idle does not mean success: a failed preparation leaves no
        // prepared copy, and the editor's error then becomes the failure text.
        made->prepareSharingCopy();
        if (!loop.runUntil([&] { return !editor().busy; }, 10))
            return ::testing::AssertionFailure() << "still preparing";
        if (!editor().prepared) return ::testing::AssertionFailure() << editor().error.value_or("");
        return ::testing::AssertionSuccess();
    }

    test::SilentRecordings audio{60};
    WrittenClips clips;
    // Each photo is answered with the same few bytes, so preparing a copy here needs no image
    // code.
    StoryChapterPackage package{{.files = services.posix,
                                 .audio = audio,
                                 .pool = services.workers,
                                 .sharePhoto = [](std::string_view) { return std::optional<std::string>("jpeg"); },
                                 .clips = clips}};
    test::PlayerLog log{.length = 60};
    test::FakeAudioPlayer player{log};
    SavedAudioPlayback playback{loop, player};
    test::FakeDesktop desktop{services.trash};
    FakeFileQuestions panels;
    // This and the sheet are pointers because they are given the store, which is dereferenced in
    // SetUp, after the fixture's members are built.
    std::unique_ptr<SavedAudioActions> actions;
    // The window's state: the meeting whose chapters it shows.
    Published<std::optional<UUID>> shown;
    std::unique_ptr<StoryChaptersSheet> made;
    UUID id;
};

TEST_F(StoryChaptersSheetTest, ADraftJoinsTheMeetingWithItsPassagesInTranscriptOrder) {
    made->newChapter();
    made->setTitle("  Porch stories  ");
    // The later passage is chosen first, so the order expected below can come from the transcript
    // and not from the order of the choices.
    made->choosePassage(segment(2).id, true);
    made->choosePassage(segment(0).id, true);
    made->save(false);
    EXPECT_FALSE(made->state.get().editor);
    ASSERT_EQ(stored(id).storyChapters.size(), 1U);
    const StoryChapter& saved = stored(id).storyChapters[0];
    EXPECT_EQ(saved.title, "Porch stories");
    ASSERT_EQ(saved.sources.size(), 2U);
    EXPECT_EQ(saved.sources[0].segmentID, segment(0).id);
    EXPECT_EQ(saved.sources[1].segmentID, segment(2).id);
    // A save with false leaves the review time empty, which is what makes the caption end in
    // "Needs sharing review".
    EXPECT_FALSE(saved.reviewedAt);
    EXPECT_EQ(StoryChaptersSheet::cardCaption(saved, false),
              "2 audio passages \u00b7 0 photos \u00b7 Needs sharing review");
}

TEST_F(StoryChaptersSheetTest, ABrokenLimitOrAChapterChangedElsewhereIsRefusedAndNothingWritten) {
    made->newChapter();
    // A passage is chosen as well, so the blank title is the one thing wrong with the draft.
    made->setTitle("   ");
    made->choosePassage(segment(0).id, true);
    made->save(false);
    EXPECT_EQ(editor().error,
              std::string(StoryChapterPackage::sentence(StoryChapterPackage::ChapterError::invalidDraft)));
    EXPECT_TRUE(stored(id).storyChapters.empty());

    // The refused save left the editor open with its passage still chosen, so a proper title is
    // enough for the same draft to be saved.
    made->setTitle("Porch");
    made->save(false);
    // The editor must be opened before the store is changed. Its chapter is then older than the
    // stored one, and saving "Mine" would overwrite the other window's text if the sheet did not
    // compare them.
    made->edit(stored(id).storyChapters[0].id);
    store->modify(
        id, [](Meeting& m) { m.storyChapters[0].body = "Changed in another window"; },
        MeetingStore::SaveTiming::immediate);
    made->setBody("Mine");
    made->save(false);
    EXPECT_EQ(editor().error, std::string(StoryChaptersSheet::editedElsewhere));
    EXPECT_EQ(stored(id).storyChapters[0].body, "Changed in another window");

    // A passage that left the meeting cannot be kept silently.
    made->closeEditor();
    // Reopening takes up the chapter as it is stored now, so the refusal below comes from the
    // missing passage and not from the earlier change.
    made->edit(stored(id).storyChapters[0].id);
    // The chapter's one source is the first passage, so erasing that passage leaves the chapter
    // pointing at nothing in the transcript.
    store->modify(
        id, [](Meeting& m) { m.transcriptSegments.erase(m.transcriptSegments.begin()); },
        MeetingStore::SaveTiming::immediate);
    EXPECT_TRUE(made->hasUnavailable());
    made->save(false);
    EXPECT_EQ(editor().error,
              std::string(StoryChapterPackage::sentence(StoryChapterPackage::ChapterError::unavailableSource)));
}

// The limits are read from where the check keeps them, so the sentence and the check agree.
TEST_F(StoryChaptersSheetTest, ATitleOrTextPastItsLimitIsRefusedAndOneAtItsLimitIsSaved) {
    namespace Limits = StoryChapterSelection;
    const std::string refused = StoryChapterPackage::sentence(StoryChapterPackage::ChapterError::invalidDraft);
    const std::string title(Limits::maximumTitleCharacters, 't');
    const std::string body(Limits::maximumBodyCharacters, 'b');
    made->newChapter();
    // Each pair is one character over in one field and exactly at the limit in the other, so each
    // limit is shown to refuse by itself. No passage is chosen, and the save at the limits still
    // succeeds: text alone is enough for a draft.
    for (const auto& [longTitle, longBody] : {std::pair{title + "t", body}, std::pair{title, body + "b"}}) {
        made->setTitle(longTitle);
        made->setBody(longBody);
        made->save(false);
        EXPECT_EQ(editor().error, refused) << longTitle.size() << " and " << longBody.size() << " characters";
        EXPECT_TRUE(stored(id).storyChapters.empty());
    }
    made->setTitle(title);
    made->setBody(body);
    made->save(false);
    EXPECT_FALSE(made->state.get().editor);
    ASSERT_EQ(stored(id).storyChapters.size(), 1U);
    EXPECT_EQ(stored(id).storyChapters[0].title, title);
}

TEST_F(StoryChaptersSheetTest, AReviewedSaveBindsTheReviewToThePreparedCopy) {
    made->newChapter();
    made->setTitle("Porch");
    made->choosePassage(segment(1).id, true);
    ASSERT_TRUE(prepared());
    EXPECT_EQ(made->state.get().face(), StoryChaptersSheet::Face::sharingCopy);
    // A prepared copy is not enough for a reviewed save. Nothing is written and the editor stays
    // open, so accepting and saving again works on the same copy.
    made->save(true);  // not accepted yet
    EXPECT_TRUE(stored(id).storyChapters.empty());
    made->setAccepted(true);
    made->save(true);
    ASSERT_EQ(stored(id).storyChapters.size(), 1U);
    // The check takes the meeting as well as the chapter, so it is given both as they are stored
    // after the save.
    EXPECT_TRUE(StoryChapterSelection::isReviewed(stored(id).storyChapters[0], stored(id)));
}

TEST_F(StoryChaptersSheetTest, AFinishedExportSaysWhereTheFolderWent) {
    made->newChapter();
    made->setTitle("Porch");
    made->choosePassage(segment(1).id, true);
    ASSERT_TRUE(prepared());
    made->setAccepted(true);
    made->save(true);
    ASSERT_EQ(stored(id).storyChapters.size(), 1U);
    // Closing and opening again starts the export from a fresh sheet, so it depends on the stored
    // chapter and not on what the editor left behind.
    made->close();
    made->open(id);
    const fs::path destination = scratch / "Porch";
    // The answer to the folder question has to be in place before the export asks it.
    panels.chosen = destination;
    made->exportChapter(stored(id).storyChapters[0].id);
    // Both conditions are needed: exporting could also be false before the work starts or after it
    // fails, and the folder could exist while files are still being written into it.
    ASSERT_TRUE(loop.runUntil([&] { return !made->state.get().exporting && fs::exists(destination); }, 10));
    // The error is dereferenced only when the expectation fails, which is when there is one.
    EXPECT_FALSE(made->state.get().error) << *made->state.get().error;
    // U+2068 and U+2069 isolate the title and the path, so a right-to-left name cannot reorder the
    // sentence around it.
    EXPECT_EQ(made->state.get().exported,
              "Exported \u201C\u2068Porch\u2069\u201D to \u2068" + destination.string() + "\u2069.");
    EXPECT_EQ(desktop.revealed, std::vector<fs::path>{destination});
    // The chosen passage is the second, from 10 to 15 seconds, hence 00:10 to 00:15.
    EXPECT_NE(test::readFile(destination / "chapter.md").find("00:10\u201300:15 in Microphone"), std::string::npos);
}

TEST_F(StoryChaptersSheetTest, AMeetingChangeDropsTheSharingCopyShown) {
    made->newChapter();
    made->choosePassage(segment(0).id, true);
    ASSERT_TRUE(prepared());
    // The new title touches neither the chapter nor its passage, yet the copy goes. The test does
    // not run the loop before checking, so the sheet has to react during the change itself.
    store->modify(
        id, [](Meeting& m) { m.title = "Renamed"; }, MeetingStore::SaveTiming::immediate);
    EXPECT_FALSE(editor().prepared);
    EXPECT_EQ(editor().error, std::string(StoryChaptersSheet::meetingChanged));
}

TEST_F(StoryChaptersSheetTest, DeletingADraftKeepsTheOthersInOrder) {
    // Each save closes the editor, so each round starts a new chapter. The three may share a
    // passage, and each is added after the last.
    for (const char* title : {"One", "Two", "Three"}) {
        made->newChapter();
        made->setTitle(title);
        made->choosePassage(segment(0).id, true);
        made->save(false);
    }
    // Removal takes two steps, asking and then confirming. The middle chapter is the one removed,
    // so a mix-up in the order of the others would show.
    made->askToRemove(stored(id).storyChapters[1].id);
    made->confirmRemoval();
    ASSERT_EQ(stored(id).storyChapters.size(), 2U);
    EXPECT_EQ(stored(id).storyChapters[0].title, "One");
    EXPECT_EQ(stored(id).storyChapters[1].title, "Three");
    EXPECT_FALSE(made->state.get().removing);
    made->close();
    EXPECT_EQ(made->state.get(), StoryChaptersSheet::State{});
    EXPECT_EQ(shown.get(), std::nullopt) << "the window's sheet closes with it";
}

// "Listen" is offered only for a passage whose recording is still saved: listed, not removed
// and on disk.
TEST_F(StoryChaptersSheetTest, APassageCanBeListenedToOnlyWhileItsRecordingIsSaved) {
    made->newChapter();
    EXPECT_TRUE(made->canListen(segment(0)));
    const fs::path file = store->repository().directory(id) / "microphone-1.m4a";
    // The answer follows the disk at each call: it turns false when the file goes and true again
    // when it is written back, so it must not be remembered between calls.
    fs::remove(file);
    EXPECT_FALSE(made->canListen(segment(0))) << "the file is gone";
    test::writeFile(file, "sound");
    EXPECT_TRUE(made->canListen(segment(0)));
    // The file is still on disk here, so the removal mark alone has to turn the answer to false.
    store->modify(
        id, [](Meeting& m) { m.audio[0].removedAt = Timestamp(5); }, MeetingStore::SaveTiming::immediate);
    EXPECT_FALSE(made->canListen(segment(0))) << "the recording is removed";
}

TEST_F(StoryChaptersSheetTest, FolderNamesReplaceWhatFileNamesRefuse) {
    // The colon and the slash each become a hyphen while spaces stay. A name of nothing but blanks
    // falls back to a fixed one, and a line break is replaced too.
    EXPECT_EQ(StoryChaptersSheet::folderName("Trip: day 1/2"), "Trip- day 1-2");
    EXPECT_EQ(StoryChaptersSheet::folderName("   "), "Meeting clip");
    EXPECT_EQ(StoryChaptersSheet::folderName("a\nb"), "a-b");
}

}  // namespace
}  // namespace nolt
