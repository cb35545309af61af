// The statement review sheet: a statement is confirmed only after its passage was played from
// the current file, marking keeps or removes it, a reword must be heard again, and the recaps
// copied hold the confirmed statements.
#include "app/review/ClaimReviewSheet.h"

#include "app/pipeline/FakeAudioPlayer.h"
#include "app/pipeline/PipelineStore.h"
#include "core/notes/EvidenceReview.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Source = AudioArtifact::Source;

// Reports success without writing a file. EvidenceActions has to be given an exporter, but no test
// here exports a clip.
class NoClips final : public ClipExporter {
public:
    std::string suggestedFileName(std::string_view, double) const override { return "clip.m4a"; }
    Task<std::expected<void, std::string>> exportClip(fs::path, double, double, double, fs::path) override {
        co_return std::expected<void, std::string>();
    }
};

// The sheet works on SavedAudioActions and EvidenceActions that share one store and one playback.
// A passage played through the sheet thus counts as evidence when the sheet confirms; only the
// audio player underneath is a fake.
class ClaimReviewSheetTest : public test::PipelineStore {
protected:
    void SetUp() override {
        PipelineStore::SetUp();
        savedAudio = std::make_unique<SavedAudioActions>(SavedAudioActions::Services{
            .store = *store, .files = services.posix, .playback = playback, .groups = {}, .alert = alert()});
        evidence = std::make_unique<EvidenceActions>(EvidenceActions::Services{
            .loop = loop,
            .store = *store,
            .files = services.posix,
            .clock = loop.clock(),
            .playback = playback,
            .clips = clips,
            .choose = [](FilePanelRequest) -> Task<std::optional<fs::path>> { co_return std::nullopt; },
            .alert = alert()});
        Meeting meeting(Timestamp(0));
        meeting.title = "Launch sync";
        meeting.enhancedNotes = "## Decisions\n- We ship on Friday.\n## Action items\n- Bob sends the deck.\n";
        meeting.audio = {{.source = Source::microphone, .relativePath = "microphone-0.m4a"}};
        // The segments point at the recording by its id, so the audio list has to be filled before
        // them. The start of 12 seconds is what the heading shows as 00:12.
        ship = {.audioArtifactID = meeting.audio[0].id, .source = Source::microphone, .startSeconds = 12,
                .endSeconds = 15, .text = "We ship on Friday."};
        deck = {.audioArtifactID = meeting.audio[0].id, .source = Source::microphone, .startSeconds = 20,
                .endSeconds = 24, .text = "Bob sends the deck tomorrow."};
        meeting.transcriptSegments = {ship, deck};
        id = add(std::move(meeting));
        store->select(id);
        // The recording must exist and hold some bytes, because an empty file does not count as
        // saved audio and nothing could then be confirmed.
        fs::path file = *store->repository().audioURL(stored(id), stored(id).audio[0]);
        fs::create_directories(file.parent_path());
        test::writeFile(file, "audio");
        sheet = std::make_unique<ClaimReviewSheet>(ClaimReviewSheet::Services{
            .store = *store,
            .showingClaimReview = showing,
            .playback = playback,
            .audio = *savedAudio,
            .evidence = *evidence,
            .copyText = [this](std::string text) { copied.push_back(std::move(text)); }});
        // Switched off before the sheet is shown, so that a passage is played only when a test
        // asks for it and the "not yet played" state can be checked.
        sheet->autoPlay.set(false);
        showing.set(true);
    }
    // The first run of the loop gets playback under way, since there is no end to reach before
    // that. The second delivers whatever reaching the end has queued.
    void playToEnd() {
        sheet->playPassage();
        loop.runUntilIdle();
        player.reachEnd();
        loop.runUntilIdle();
    }

    // The order of these members matters: the player refers to the log, the playback to the
    // player, and the actions and the sheet to the playback. Destruction runs the other way, so
    // the sheet goes first.
    test::PlayerLog log;
    test::FakeAudioPlayer player{log};
    SavedAudioPlayback playback{loop, player};
    NoClips clips;
    Published<bool> showing{false};
    std::unique_ptr<SavedAudioActions> savedAudio;
    std::unique_ptr<EvidenceActions> evidence;
    std::unique_ptr<ClaimReviewSheet> sheet;
    std::vector<std::string> copied;
    TranscriptSegment ship, deck;
    UUID id;
};

TEST_F(ClaimReviewSheetTest, ConfirmingNeedsThePassagePlayedFirst) {
    ASSERT_EQ(sheet->counter(), "1 of 2");
    ASSERT_TRUE(sheet->currentPassage());
    EXPECT_EQ(sheet->currentPassage()->segment.id, ship.id);
    EXPECT_EQ(sheet->passageHeading(), "Suggested passage at 00:12");
    EXPECT_FALSE(sheet->canConfirm());
    EXPECT_EQ(sheet->confirmHelp(), "Play the passage first, then confirm (Return)");
    // Confirming too early is ignored: the sheet stays on the first statement and no link is
    // stored.
    sheet->confirm();
    EXPECT_EQ(sheet->counter(), "1 of 2");
    EXPECT_TRUE(stored(id).evidenceLinks.empty());

    playToEnd();
    EXPECT_TRUE(sheet->canConfirm());
    sheet->confirm();
    // A confirmation that succeeds also moves on to the next statement.
    EXPECT_EQ(sheet->counter(), "2 of 2");
    ASSERT_EQ(stored(id).evidenceLinks.size(), 1u);
    EXPECT_EQ(stored(id).evidenceLinks[0].segmentID, ship.id);
}

TEST_F(ClaimReviewSheetTest, ARewordMustBeHeardAgain) {
    // The passage is heard before the edit, so the refusal at the end can only come from the new
    // wording.
    playToEnd();
    sheet->startEdit();
    // The leading blanks must go, or the search for "- We ship" below would not find the line.
    sheet->setEditText("  We ship on Friday, if QA passes. ");
    sheet->saveEdit();
    EXPECT_NE(stored(id).enhancedNotes.find("- We ship on Friday, if QA passes."), std::string::npos);
    EXPECT_TRUE(sheet->current()->edited);
    EXPECT_FALSE(sheet->canConfirm());
}

TEST_F(ClaimReviewSheetTest, NotSupportedKeepsTheLineMarkedOrRemovesIt) {
    // False keeps the line with its mark and moves on, so the next call, with true, acts on Bob's
    // action and deletes that line. Both ways count as "not supported", which gives the 2 in the
    // summary.
    sheet->markNotSupported(false);
    EXPECT_NE(stored(id).enhancedNotes.find("(Not supported by the recording) We ship on Friday."), std::string::npos);
    sheet->markNotSupported(true);
    EXPECT_EQ(stored(id).enhancedNotes.find("Bob sends the deck."), std::string::npos);
    EXPECT_EQ(sheet->summaryHeading(), "Review complete");
    EXPECT_EQ(sheet->state.get().queue.summary().notSupported, 2);
    // Once the queue is complete there is no current statement to number, so the counter is empty
    // while the progress is full.
    EXPECT_EQ(sheet->counter(), "");
    EXPECT_EQ(sheet->progress(), 1.0);
}

TEST_F(ClaimReviewSheetTest, TheRecapsHoldTheConfirmedStatements) {
    playToEnd();
    sheet->confirm();
    // The skipped action stays unconfirmed and is therefore missing from the recap.
    sheet->skip();
    EXPECT_EQ(sheet->recap(), "## Launch sync\n\n### Decisions\n- We ship on Friday.\n");
    sheet->copyRecap();
    EXPECT_TRUE(sheet->state.get().copied);
    // Changing what the recap holds takes back the "copied" state, since the clipboard no longer
    // matches the recap shown.
    sheet->setIncludeUnverified(true);
    EXPECT_FALSE(sheet->state.get().copied);
    // This copy holds confirmed statements only, even with the unverified ones switched on a
    // moment ago; hence both copied texts are equal.
    sheet->copyConfirmed(stored(id));
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0], "## Launch sync\n\n### Decisions\n- We ship on Friday.\n");
    EXPECT_EQ(copied[1], copied[0]);

    sheet->done();
    EXPECT_FALSE(showing.get());
}

}  // namespace
}  // namespace nolt
