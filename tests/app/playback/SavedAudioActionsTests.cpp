// Playing saved audio: the checks that come before anything plays, the titles, whole
// recordings of several parts, what the views are told is playing, and the played-passage
// receipts the player keeps.
#include "app/playback/SavedAudioActions.h"

#include "app/pipeline/FakeAudioPlayer.h"
#include "app/pipeline/PipelineStore.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Source = AudioArtifact::Source;

// The file name joins the source and the segment, so part(0) and part(0, Source::imported) carry
// the same segment number yet get different files.
AudioArtifact part(std::int64_t segment, Source source = Source::microphone) {
    return {
        .source = source, .relativePath = source.rawValue + "-" + std::to_string(segment) + ".m4a", .segment = segment};
}

class SavedAudioActionsTest : public test::PipelineStore {
protected:
    void SetUp() override {
        PipelineStore::SetUp();
        // The base set-up has to run first, because `*store` is taken by reference here. The
        // `groups` callback reads the field at the time of the call, so a test may fill `groups`
        // after SetUp and still have it seen.
        actions = std::make_unique<SavedAudioActions>(
            SavedAudioActions::Services{.store = *store,
                                        .files = services.posix,
                                        .playback = playback,
                                        .groups = [this](const Meeting&) { return groups; },
                                        .alert = alert()});
        makeMeeting();
    }

    // A fresh meeting with four saved files, the passage in the second.
    void makeMeeting() {
        Meeting meeting(Timestamp(0));
        meeting.title = "Weekly sync";
        meeting.audio = {part(0), part(1), part(2), part(0, Source::imported)};
        // The passage is kept twice: in the stored meeting and in this field, which stands for
        // what a view was showing. They start out equal, and a test that changes only the stored
        // one makes the passage stale.
        passage = {.audioArtifactID = meeting.audio[1].id,
                   .source = Source::microphone,
                   .startSeconds = 4,
                   .endSeconds = 9,
                   .text = "We ship on Friday."};
        meeting.transcriptSegments = {passage};
        // `meeting` is moved from here, so the files are written from the stored copy.
        id = add(std::move(meeting));
        for (const AudioArtifact& artifact : stored(id).audio) putAudio(artifact, "audio");
    }

    // Needs `id` to name a stored meeting, as the URL is dereferenced unchecked. Empty `bytes`
    // leave a file that exists with a size of zero, which is how the tests make a recording
    // unusable without removing it.
    void putAudio(const AudioArtifact& artifact, std::string_view bytes) {
        const fs::path file = *store->repository().audioURL(stored(id), artifact);
        fs::create_directories(file.parent_path());
        test::writeFile(file, bytes);
    }
    // Looks the meeting up through `id` at each call, so after another makeMeeting it follows the
    // new meeting.
    const AudioArtifact& audio(std::size_t index) { return stored(id).audio[index]; }
    void changeStored(const std::function<void(Meeting&)>& change) {
        store->modify(id, change, MeetingStore::SaveTiming::immediate);
    }

    // Longer than every passage here.
    test::PlayerLog log{.length = 60};
    // The order of these fields counts: the player takes the log, the playback takes the player,
    // and `actions`, declared later, is destroyed before what it refers to.
    test::FakeAudioPlayer player{log};
    SavedAudioPlayback playback{loop, player};
    std::vector<SavedRecordingGroup> groups;
    std::unique_ptr<SavedAudioActions> actions;
    TranscriptSegment passage;
    UUID id;
};

TEST_F(SavedAudioActionsTest, APassagePlaysItsRangeOfItsFileUnderItsTitle) {
    actions->play(passage, id);
    loop.runUntilIdle();
    EXPECT_TRUE(alerts.empty());
    ASSERT_TRUE(playback.source.get());
    EXPECT_EQ(playback.source.get()->title, "\u2068Weekly sync\u2069 \u00b7 \u2068Microphone \u00b7 part 2\u2069");
    EXPECT_EQ(log.loaded, std::vector<fs::path>{*store->repository().audioURL(stored(id), audio(1))});
    ASSERT_EQ(log.plays.size(), 1U);
    EXPECT_EQ(log.plays[0], std::pair(4.0, std::optional<double>(9.0)));
    // A playing passage is reported by its segment only; the artifact ID stays empty although that
    // file is what is heard.
    EXPECT_EQ(actions->playbackSegmentID(), passage.id);
    EXPECT_FALSE(actions->playbackArtifactID());

    actions->play(passage, id);  // the same passage again pauses it
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(actions->playbackSegmentID());
    actions->play(passage, id);
    EXPECT_TRUE(player.isPlaying());
    // One load after three calls: the third resumed the file that was already open.
    EXPECT_EQ(log.loaded.size(), 1U);
}

TEST_F(SavedAudioActionsTest, AFileWithALabelPlaysUnderTheLabel) {
    changeStored([](Meeting& meeting) { meeting.audio[1].label = "Room microphone"; });
    actions->play(passage, id);
    ASSERT_TRUE(playback.source.get());
    EXPECT_EQ(playback.source.get()->title, "\u2068Weekly sync\u2069 \u00b7 \u2068Room microphone\u2069");
}

TEST_F(SavedAudioActionsTest, APassageNoLongerAsShownIsRefusedAndNothingPlays) {
    // The lambdas capture by reference, so each acts on the meeting made just before it runs. Each
    // spoils one thing and leaves `passage` as it was shown. Setting `removedAt` leaves the file
    // on disk, so that case rests on the record alone.
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"passage edited", [&] { changeStored([](Meeting& m) { m.transcriptSegments[0].text = "Monday."; }); }},
        {"file removed", [&] { changeStored([](Meeting& m) { m.audio[1].removedAt = Timestamp(5); }); }},
        {"file empty", [&] { putAudio(audio(1), ""); }},
        {"meeting gone", [&] { ASSERT_TRUE(store->remove(id).has_value()); }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        makeMeeting();
        alerts.clear();
        spoil();
        actions->play(passage, id);
        loop.runUntilIdle();
        EXPECT_EQ(alerts, std::vector<std::string>{std::string(SavedAudioActions::passageUnavailable)});
        // The log is not cleared between cases, so this covers the cases before it as well.
        EXPECT_TRUE(log.plays.empty());
    }
}

TEST_F(SavedAudioActionsTest, APassageThePlayerRefusesShowsThePlayersOwnError) {
    // Both copies get the end of 2 against a start of 4. Were only one changed, the passage would
    // count as edited and be refused with the other sentence before the player saw its range.
    changeStored([](Meeting& m) { m.transcriptSegments[0].endSeconds = 2; });
    passage.endSeconds = 2;  // ends before it starts
    actions->play(passage, id);
    EXPECT_EQ(alerts, std::vector<std::string>{std::string(SavedAudioPlayback::invalidTiming)});
}

TEST_F(SavedAudioActionsTest, AnyPartPlaysTheWholeRecordingFromItsFirstPart) {
    groups = {{{audio(0), audio(1), audio(2)}, true}};
    // The middle part is asked for, yet the recording opens at audio(0), and the title carries no
    // part number.
    actions->playRecording(audio(1).id, id);
    loop.runUntilIdle();
    ASSERT_TRUE(playback.source.get());
    const SavedAudioSource& playing = *playback.source.get();
    EXPECT_EQ(playing.title, "\u2068Weekly sync\u2069 \u00b7 \u2068Microphone\u2069");
    EXPECT_EQ(playing.artifactID, audio(0).id);
    EXPECT_EQ(playing.artifactIDs, (std::vector<UUID>{audio(0).id, audio(1).id, audio(2).id}));
    EXPECT_EQ(actions->playbackArtifactID(), audio(0).id);
    EXPECT_FALSE(actions->playbackSegmentID());
    // Each end opens the next part through the loop, so the loop must run before the next end is
    // reported. Two ends after the first load make three loads.
    player.reachEnd();
    loop.runUntilIdle();
    player.reachEnd();
    loop.runUntilIdle();
    EXPECT_EQ(log.loaded.size(), 3U);
    EXPECT_EQ(log.loaded[2], *store->repository().audioURL(stored(id), audio(2)));
    player.reachEnd();
    EXPECT_FALSE(actions->playbackArtifactID());
}

TEST_F(SavedAudioActionsTest, AFileOfNoGroupPlaysAloneAsACompleteRecording) {
    // `groups` is empty here, so the file is found in no group and is taken as a recording of one
    // part.
    actions->playRecording(audio(3).id, id);
    loop.runUntilIdle();
    ASSERT_TRUE(playback.source.get());
    EXPECT_EQ(playback.source.get()->title, "\u2068Weekly sync\u2069 \u00b7 \u2068Imported\u2069");
    EXPECT_EQ(log.loaded.size(), 1U);
}

TEST_F(SavedAudioActionsTest, ARecordingWithAMissingPartOrAnEmptyRequestedFileIsRefused) {
    struct Case {
        const char* name;
        bool complete;
        bool emptyRequested;
        bool emptyOther;
        std::string_view alert;
    };
    for (const Case& c :
         {Case{"a part left the meeting", false, false, false, SavedAudioActions::partsUnavailable},
          Case{"another part is empty", true, false, true, SavedAudioActions::partsUnavailable},
          Case{"the requested part is empty", true, true, false, SavedAudioActions::recordingUnavailable}}) {
        SCOPED_TRACE(c.name);
        makeMeeting();
        alerts.clear();
        // The request is for audio(1). When that file is empty the alert speaks of the recording;
        // when audio(2) is empty, or the group is marked incomplete, it speaks of the parts.
        groups = {{{audio(0), audio(1), audio(2)}, c.complete}};
        if (c.emptyRequested) putAudio(audio(1), "");
        if (c.emptyOther) putAudio(audio(2), "");
        actions->playRecording(audio(1).id, id);
        EXPECT_EQ(alerts, std::vector<std::string>{std::string(c.alert)});
        EXPECT_FALSE(playback.source.get());
    }
}

TEST_F(SavedAudioActionsTest, APassagePlayedToItsEndLeavesAReceiptForItsFileVersion) {
    actions->play(passage, id);
    loop.runUntilIdle();
    EXPECT_FALSE(playback.hasPlaybackReceipt(passage, id));
    player.reachEnd();
    // The version is read from the file on disk, which has not changed since it was played, so it
    // matches the one in the receipt.
    const std::optional<SavedAudioVersion> version =
        SavedAudioVersion::of(services.posix, *store->repository().audioURL(stored(id), audio(1)));
    EXPECT_TRUE(playback.wasPlayed(passage, id, version));
    EXPECT_FALSE(playback.wasPlayed(passage, UUID::random(), version));
    TranscriptSegment corrected = passage;
    corrected.text = "We ship on Monday.";
    EXPECT_FALSE(playback.hasPlaybackReceipt(corrected, id));
    // The receipt is still kept; it just does not answer for the corrected text or for another
    // meeting.
    EXPECT_EQ(playback.playedPassages(id).size(), 1U);
}

}  // namespace
}  // namespace nolt

namespace nolt {
namespace {

TEST_F(SavedAudioActionsTest, APassagePlayedToItsEndPlaysFromItsStartWhenAskedAgain) {
    actions->play(passage, id);
    loop.runUntilIdle();
    player.reachEnd();
    EXPECT_FALSE(actions->playbackSegmentID());

    actions->play(passage, id);
    loop.runUntilIdle();
    EXPECT_TRUE(player.isPlaying());
    ASSERT_EQ(log.plays.size(), 2U);
    // The second play starts at 4 again, not at 9 where the first one ended.
    EXPECT_EQ(log.plays[1], std::pair(4.0, std::optional<double>(9.0)));
    EXPECT_EQ(actions->playbackSegmentID(), passage.id);
}

}  // namespace
}  // namespace nolt
