// Confirming statements with played passages, and exporting clips: what counts as played, what
// a confirmation stores, and which audio may leave the library as a clip.
#include "app/review/EvidenceActions.h"

#include "app/playback/SavedAudioActions.h"
#include "core/notes/NoteDocument.h"
#include "app/pipeline/FakeAudioPlayer.h"
#include "app/pipeline/PipelineStore.h"
#include "support/app/FakeFileQuestions.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Source = AudioArtifact::Source;

// Notes down each export it is asked for and then succeeds, or fails with the text in `failure`.
// No file is written.
class FakeClips final : public ClipExporter {
public:
    std::string suggestedFileName(std::string_view title, double seconds) const override {
        // The cast cuts the fraction off and does not round: 187.6 becomes 187, which gives
        // "Weekly sync at 187.m4a".
        return std::string(title) + " at " + std::to_string(static_cast<int>(seconds)) + ".m4a";
    }
    Task<std::expected<void, std::string>> exportClip(fs::path recording, double start, double end, double padding,
                                                      fs::path destination) override {
        // Recorded before the failure is looked at, so failed exports count in `exports` as well.
        exports.push_back({recording, start, end, padding, destination});
        if (failure) co_return std::unexpected(*failure);
        co_return std::expected<void, std::string>();
    }
    struct Export {
        fs::path recording;
        double start, end, padding;
        fs::path destination;
    };
    std::vector<Export> exports;
    // Stays set until a test clears it, so every later export fails too.
    std::optional<std::string> failure;
};

// Sets up one meeting with one decision and one passage that supports it, and a small file as its
// recording. Playing goes through SavedAudioActions and confirming through EvidenceActions; the
// two know of each other's work through the shared playback.
class EvidenceActionsTest : public test::PipelineStore {
protected:
    void SetUp() override {
        PipelineStore::SetUp();
        // This is a reference to the fake panel's answer, so setting it chooses where a clip is
        // saved, and resetting it cancels the panel.
        destination = scratch / "clip.m4a";
        savedAudio = std::make_unique<SavedAudioActions>(SavedAudioActions::Services{
            .store = *store, .files = services.posix, .playback = playback, .groups = {}, .alert = alert()});
        evidence = std::make_unique<EvidenceActions>(EvidenceActions::Services{.loop = loop,
                                                                               .store = *store,
                                                                               .files = services.posix,
                                                                               .clock = loop.clock(),
                                                                               .playback = playback,
                                                                               .clips = clips,
                                                                               .panels = fileQuestions,
                                                                               .alert = alert()});
        Meeting meeting(Timestamp(0));
        meeting.title = "Weekly sync";
        meeting.enhancedNotes = "## Decisions\n- Ship on Friday.\n";
        meeting.audio = {{.source = Source::microphone, .relativePath = "microphone-0.m4a"}};
        // The start has a fraction on purpose: the suggested file name shows whole seconds, while
        // the exporter must be given the exact 187.6.
        passage = {.audioArtifactID = meeting.audio[0].id,
                   .source = Source::microphone,
                   .startSeconds = 187.6,
                   .endSeconds = 190,
                   .text = "We ship on Friday."};
        meeting.transcriptSegments = {passage};
        id = add(std::move(meeting));
        // Taken from the stored notes and not spelled out, so it is the same key that a
        // confirmation looks up.
        claimKey = NoteDocument(stored(id).enhancedNotes).claims().at(0).key;
        // Comes after `id` is set, because the path is looked up through the stored meeting.
        putAudio("audio");
    }
    fs::path audioFile() { return *store->repository().audioURL(stored(id), stored(id).audio[0]); }
    // Overwrites the recording. Tests use it to replace the audio with other bytes, or with none,
    // after a passage was played.
    void putAudio(std::string_view bytes) {
        fs::create_directories(audioFile().parent_path());
        test::writeFile(audioFile(), bytes);
    }
    // The loop has to run before the player reaches the end, so that playback has started. It need
    // not run afterwards: a confirmation right after this call already succeeds.
    void playToEnd(const TranscriptSegment& played) {
        savedAudio->play(played, id);
        loop.runUntilIdle();
        player.reachEnd();
    }

    // Longer than every passage and moment here.
    test::PlayerLog log{.length = 600};
    test::FakeAudioPlayer player{log};
    SavedAudioPlayback playback{loop, player};
    FakeClips clips;
    FakeFileQuestions fileQuestions;
    // Both references are bound to members of `fileQuestions`, which must therefore be declared
    // above them.
    std::optional<fs::path>& destination = fileQuestions.chosen;
    std::vector<FilePanelRequest>& panels = fileQuestions.asked;
    std::unique_ptr<SavedAudioActions> savedAudio;
    std::unique_ptr<EvidenceActions> evidence;
    TranscriptSegment passage;
    std::string claimKey;
    UUID id;
};

TEST_F(EvidenceActionsTest, AConfirmationNeedsThePassagePlayedToItsEnd) {
    EXPECT_TRUE(evidence->hasSavedAudio(passage, stored(id)));
    // Having the audio on disk is not enough; without a play the confirmation is refused and
    // nothing is stored.
    EXPECT_FALSE(evidence->confirm(claimKey, passage.id, id));
    EXPECT_TRUE(stored(id).evidenceLinks.empty());
    savedAudio->play(passage, id);
    loop.runUntilIdle();
    EXPECT_FALSE(evidence->confirm(claimKey, passage.id, id));  // playing, not yet to its end
    player.reachEnd();
    EXPECT_TRUE(evidence->confirm(claimKey, passage.id, id));
    ASSERT_EQ(stored(id).evidenceLinks.size(), 1U);
    const EvidenceLink& link = stored(id).evidenceLinks[0];
    EXPECT_EQ(link.segmentID, passage.id);
    // The link keeps the statement's kind and text beside its key, not just a pointer into the
    // notes.
    EXPECT_EQ(link.claimKind, "decision");
    EXPECT_EQ(link.claimText, NoteDocument(stored(id).enhancedNotes).claims()[0].text);
}

TEST_F(EvidenceActionsTest, ConfirmingAgainReplacesTheLinkAtTheEndOfTheList) {
    playToEnd(passage);
    ASSERT_TRUE(evidence->confirm(claimKey, passage.id, id));
    // Copied by value, because the calls below change the list that this link lives in.
    const UUID first = stored(id).evidenceLinks.back().id;
    // Another statement's link goes behind the first one. The list is then [claim, other], and
    // only a replacement at the end turns it into [other, claim]; one made in place would keep the
    // order.
    store->modify(
        id,
        [](Meeting& m) {
            m.evidenceLinks.push_back(EvidenceLink::make("note|other.|0", UUID::random(), Timestamp(1)));
        },
        MeetingStore::SaveTiming::immediate);
    // Time must pass here, or the old link's confirmation time would equal the new one and the
    // last check would prove nothing.
    loop.advance(5);
    // No second play is needed: the passage heard earlier still counts while its text and its file
    // are unchanged.
    ASSERT_TRUE(evidence->confirm(claimKey, passage.id, id));
    const std::vector<EvidenceLink>& links = stored(id).evidenceLinks;
    ASSERT_EQ(links.size(), 2U);
    EXPECT_EQ(links[0].claimKey, "note|other.|0");
    EXPECT_EQ(links[1].claimKey, claimKey);
    EXPECT_NE(links[1].id, first);
    EXPECT_EQ(links[1].confirmedAt, loop.clock().now());
}

TEST_F(EvidenceActionsTest, NothingIsConfirmedForAStatementGoneFromTheNotesOrAnEmptyFile) {
    playToEnd(passage);
    // The passage was heard, so the refusal comes from the key alone, which matches no statement
    // in the notes.
    EXPECT_FALSE(evidence->confirm("decision|ship on monday.|0", passage.id, id));
    // The file still exists but has no bytes. It then counts as no saved audio, and the earlier
    // play no longer helps.
    putAudio("");
    EXPECT_FALSE(evidence->hasSavedAudio(passage, stored(id)));
    EXPECT_FALSE(evidence->confirm(claimKey, passage.id, id));
    EXPECT_TRUE(stored(id).evidenceLinks.empty());
}

TEST_F(EvidenceActionsTest, APassageStopsCountingAsPlayedOnceItsFileOrItsTextChanged) {
    playToEnd(passage);
    EXPECT_TRUE(evidence->hasPlayedEvidence(passage, id));
    EXPECT_EQ(evidence->playedEvidenceIDs(id), std::set<UUID>{passage.id});
    // The copy keeps the passage's id and changes only its text. That it no longer counts as
    // played shows that the id alone does not decide.
    TranscriptSegment corrected = passage;
    corrected.text = "We ship on Monday.";
    EXPECT_FALSE(evidence->hasPlayedEvidence(corrected, id));
    // The new content differs in length too, 19 bytes against 5. The original passage, with its
    // text untouched, stops counting as well.
    putAudio("other audio, longer");
    EXPECT_FALSE(evidence->hasPlayedEvidence(passage, id));
    EXPECT_TRUE(evidence->playedEvidenceIDs(id).empty());
}

TEST_F(EvidenceActionsTest, RemovingAConfirmationThatIsNotThereChangesNothing) {
    // The whole meeting is compared, not just its links, so a removal that finds nothing may not
    // touch other fields either.
    const Meeting before = stored(id);
    evidence->remove(claimKey, id);
    EXPECT_EQ(stored(id), before);
    // An id that belongs to no meeting must be tolerated as well.
    evidence->remove(claimKey, UUID::random());
}

TEST_F(EvidenceActionsTest, AClipAsksWhereAndExportsThePassageWithItsPadding) {
    evidence->exportClip(passage, stored(id), 2.9);
    // The panel and the export happen while the loop runs, so nothing can be checked before this.
    loop.runUntilIdle();
    ASSERT_EQ(panels.size(), 1U);
    EXPECT_EQ(panels[0].title, "Export audio clip");
    // The padding's whole seconds: 2.9 s is said as 2.
    EXPECT_EQ(panels[0].message, "Saves this passage with 2 seconds of context on each side.");
    EXPECT_EQ(panels[0].acceptLabel, "Export clip");
    EXPECT_EQ(panels[0].kind, FilePanelRequest::Kind::saveFile);
    EXPECT_EQ(panels[0].suggestedName, "Weekly sync at 187.m4a");
    ASSERT_EQ(clips.exports.size(), 1U);
    EXPECT_EQ(clips.exports[0].recording, audioFile());
    EXPECT_EQ(clips.exports[0].start, 187.6);
    // The exporter gets the padding unrounded, although the panel's message speaks of 2 seconds.
    EXPECT_EQ(clips.exports[0].padding, 2.9);
    EXPECT_EQ(clips.exports[0].destination, *destination);
    EXPECT_TRUE(alerts.empty());

    clips.failure = "The disk is full.";
    // The export is tried and recorded although it fails, which makes two in the list. The
    // cancelled one below never gets as far as the exporter, so the count stays at 2.
    evidence->exportClip(passage, stored(id), 2);
    loop.runUntilIdle();
    EXPECT_EQ(alerts, std::vector<std::string>{"Could not export the clip: The disk is full."});
    destination.reset();  // cancelled
    evidence->exportClip(passage, stored(id), 2);
    loop.runUntilIdle();
    EXPECT_EQ(clips.exports.size(), 2U);
}

TEST_F(EvidenceActionsTest, NoClipLeavesFromAudioMarkedRemovedOrNoLongerOnDisk) {
    // The recording is marked as removed while its file stays, so the mark alone has to stop the
    // export.
    store->modify(
        id, [](Meeting& m) { m.audio[0].removedAt = Timestamp(3); }, MeetingStore::SaveTiming::immediate);
    ASSERT_TRUE(fs::exists(audioFile()));  // its deletion failed: the file is still there
    evidence->exportClip(passage, stored(id), 2);
    // Now the other way round: the mark is cleared and the file deleted, so the missing file alone
    // has to stop it.
    store->modify(
        id, [](Meeting& m) { m.audio[0].removedAt.reset(); }, MeetingStore::SaveTiming::immediate);
    fs::remove(audioFile());
    evidence->exportClip(passage, stored(id), 2);
    loop.runUntilIdle();
    EXPECT_EQ(alerts, std::vector<std::string>(2, std::string(EvidenceActions::clipAudioGone)));
    // The audio is checked before the person is asked for a place, so no panel opens for a clip
    // that cannot be made.
    EXPECT_TRUE(panels.empty());
    EXPECT_TRUE(clips.exports.empty());
}

}  // namespace
}  // namespace nolt
