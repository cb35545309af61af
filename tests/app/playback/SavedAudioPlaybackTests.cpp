// The saved-audio player's states: opening with its time-out, the bounds of a passage, a
// moment and a recording of parts, seeking (held in the bounds, across parts, superseded),
// pausing and resuming, the speed, the end of a passage, receipts and the context the views
// re-read on.
#include "app/playback/SavedAudioPlayback.h"

#include <gtest/gtest.h>

#include "core/async/Completion.h"
#include "core/async/ManualLoop.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// A player whose loads wait until the test answers them, and whose position the test reports.
class HeldPlayer final : public AudioPlayer {
public:
    using Loaded = Completion<std::expected<double, AudioPlayerError>>;

    // `pending` holds a copy of the completion awaited here, and completing that copy resumes this
    // coroutine. `loads` grows when a load begins, not when it is answered, so tests can count
    // openings that never finished.
    Task<std::expected<double, AudioPlayerError>> load(fs::path path) override {
        loads.push_back(path);
        playing = false;
        const Loaded loaded;
        pending.push_back(loaded);
        std::expected<double, AudioPlayerError> outcome = co_await loaded;
        co_return outcome;
    }
    void play(double from, std::optional<double> to) override {
        plays.emplace_back(from, to);
        at = from;
        playing = true;
    }
    void pause() override { playing = false; }
    // Moves `at` without adding to `plays` or calling `positionChanged`, so tests on `plays` see
    // only real starts.
    void seek(double seconds) override { at = seconds; }
    void setRate(double value) override { rate = value; }
    double position() const override { return at; }
    bool isPlaying() const override { return playing; }

    // Answers the oldest load still waiting.
    void answer(std::expected<double, AudioPlayerError> outcome) {
        // Needs a load already waiting, so the loop must have run since the request; `front()` on
        // an empty vector is undefined. Erasing the entry makes the next call answer the next
        // oldest load.
        pending.front().complete(std::move(outcome));
        pending.erase(pending.begin());
    }
    // Leaves `at` alone, so what a test then sees comes from the callback and not from
    // `position()`.
    void report(double seconds) {
        if (positionChanged) positionChanged(seconds);
    }

    std::vector<fs::path> loads;
    std::vector<Loaded> pending;
    std::vector<std::pair<double, std::optional<double>>> plays;
    double at = 0;
    double rate = 1;
    bool playing = false;
};

class SavedAudioPlaybackTest : public ::testing::Test {
protected:
    // The IDs are fixed for the length of a test, so passage(5, 9) built twice is the same
    // passage, both for a repeated request and for looking up a receipt. The file version is made
    // up, since no file is read here.
    SavedAudioSource passage(double start, double end) {
        return {.meetingID = meetingID,
                .artifactID = artifactID,
                .title = "Weekly sync",
                .segment = TranscriptSegment{.id = segmentID,
                                             .audioArtifactID = artifactID,
                                             .startSeconds = start,
                                             .endSeconds = end,
                                             .text = "We ship on Friday."},
                .fileVersion = SavedAudioVersion{.size = 10, .modified = 1}};
    }
    // Has no segment, so it carries neither a range nor anything a receipt could be kept for.
    SavedAudioSource recording() { return {.meetingID = meetingID, .artifactID = artifactID, .title = "Weekly sync"}; }

    // Plays `request` from a file of `length` seconds, open and playing at its start.
    void open(SavedAudioSource request, double length) {
        // The first run of the loop lets the load reach `pending`, without which there is nothing
        // to answer. The second lets the playback take the length and start the player.
        playback.play({"part-1.m4a"}, std::move(request));
        loop.runUntilIdle();
        player.answer(length);
        loop.runUntilIdle();
    }

    ManualLoop loop;
    HeldPlayer player;
    SavedAudioPlayback playback{loop, player};
    UUID meetingID = UUID::random();
    UUID artifactID = UUID::random();
    UUID segmentID = UUID::random();
};

TEST_F(SavedAudioPlaybackTest, TheTimeOutIsHeldWithinItsLimits) {
    // Finite values are held between 0.05 and 60 seconds. Infinity and NaN fall back to 15
    // instead: clamping alone would turn infinity into 60 and has no sound result for NaN.
    EXPECT_EQ(SavedAudioPlayback::heldTimeout(0.01), 0.05);
    EXPECT_EQ(SavedAudioPlayback::heldTimeout(600), 60);
    EXPECT_EQ(SavedAudioPlayback::heldTimeout(std::numeric_limits<double>::infinity()), 15);
    EXPECT_EQ(SavedAudioPlayback::heldTimeout(std::nan("")), 15);
    EXPECT_EQ(SavedAudioPlayback::heldTimeout(15), 15);
}

TEST_F(SavedAudioPlaybackTest, UnusableRequestsAreRefusedWithoutASource) {
    // NaN needs a case of its own because every ordered comparison with it is false, so a test
    // such as `end <= start` would let it through.
    const std::vector<std::pair<const char*, SavedAudioSource>> cases{
        {"start equals end", passage(12, 12)},
        {"negative start", passage(-1, 3)},
        {"undefined end", passage(0, std::nan(""))},
        {"negative moment",
         [this] {
             SavedAudioSource moment = recording();
             moment.momentSeconds = -0.5;
             return moment;
         }()},
    };
    for (const auto& [name, request] : cases) {
        SCOPED_TRACE(name);
        playback.play({"part-1.m4a"}, request);
        // A request refused for its timing leaves no source, whereas a file that fails to open
        // keeps its source beside the error.
        EXPECT_FALSE(playback.source.get());
        EXPECT_EQ(playback.error.get(), std::string(SavedAudioPlayback::invalidTiming));
    }
    // The range is valid here; the empty list of files alone is enough for the refusal.
    playback.play({}, passage(1, 2));
    EXPECT_EQ(playback.error.get(), std::string(SavedAudioPlayback::invalidTiming));
    EXPECT_TRUE(player.loads.empty());
}

TEST_F(SavedAudioPlaybackTest, APassageOpensSeeksToItsStartAndPlaysToItsEnd) {
    playback.play({"part-1.m4a"}, passage(5, 9));
    EXPECT_TRUE(playback.isLoading.get());
    // Both bounds stay at 0 until the file's length is known, even though the passage already says
    // 5 to 9.
    EXPECT_EQ(playback.lowerBound(), 0);
    EXPECT_EQ(playback.upperBound(), 0);
    loop.runUntilIdle();
    player.answer(60.0);
    loop.runUntilIdle();
    EXPECT_FALSE(playback.isLoading.get());
    EXPECT_EQ(playback.duration.get(), 60);
    EXPECT_EQ(playback.lowerBound(), 5);
    EXPECT_EQ(playback.upperBound(), 9);
    ASSERT_EQ(player.plays.size(), 1U);
    EXPECT_EQ(player.plays[0], std::pair(5.0, std::optional(9.0)));
    EXPECT_TRUE(playback.isPlaying.get());

    // A report from before the passage is shown as its start: 4.2 becomes 5.
    player.report(4.2);
    EXPECT_EQ(playback.position.get(), 5);
    // 9 - 8.98 leaves 0.02 s, so the passage counts as ended: the player is paused and the receipt
    // is written without an `ended` call. The position stays as reported and is not moved to 9.
    player.report(8.98);  // within 0.025 s of the end
    EXPECT_EQ(playback.position.get(), 8.98);
    EXPECT_FALSE(playback.isPlaying.get());
    EXPECT_FALSE(player.playing);
    EXPECT_TRUE(playback.hasPlaybackReceipt(*passage(5, 9).segment, meetingID));
}

TEST_F(SavedAudioPlaybackTest, AFileShorterThanThePassageIsAcceptedOnlyWithinHalfASecond) {
    struct Case {
        const char* name;
        double start, end, length;
        bool accepted;
    };
    // The first passage overruns its file by 30.4 - 29.95 = 0.45 s and is accepted; the second by
    // 30.4 - 29.8 = 0.6 s and is not. The third starts where its file of 30 s stops, so there is
    // nothing to play.
    for (const Case& c : {Case{"ends 0.45 s after the file", 0, 30.4, 29.95, true},
                          Case{"ends 0.6 s after the file", 0, 30.4, 29.8, false},
                          Case{"starts at the file's end", 30, 31, 30, false}}) {
        SCOPED_TRACE(c.name);
        open(passage(c.start, c.end), c.length);
        EXPECT_EQ(playback.error.get().has_value(), !c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(playback.error.get(), std::string(SavedAudioPlayback::tooShort));
            EXPECT_TRUE(playback.source.get());  // kept beside the error
        }
        // The first two cases ask for the same passage. Without a stop the second request would
        // pause the first instead of opening a file, and `open` would have no load to answer.
        playback.stop();
    }
    // An accepted overrun is cut to the file: 9.3 against a length of 9 gives an upper bound of 9.
    open(passage(5, 9.3), 9);
    EXPECT_EQ(playback.upperBound(), 9);
}

TEST_F(SavedAudioPlaybackTest, AnOpeningThatNeverEndsTimesOutAndALateAnswerIsDropped) {
    playback.play({"fifo"}, passage(1, 2));
    loop.runUntilIdle();
    // The two advances lie on either side of the 15 second limit: 14.9 is still opening, 14.9 +
    // 0.2 = 15.1 has timed out.
    loop.advance(14.9);
    EXPECT_TRUE(playback.isLoading.get());
    loop.advance(0.2);
    EXPECT_FALSE(playback.isLoading.get());
    EXPECT_EQ(playback.error.get(), std::string(SavedAudioPlayback::openTimedOut));
    // The load outlives the time-out, so its answer still arrives. It must neither clear the error
    // nor start the player.
    player.answer(60.0);
    loop.runUntilIdle();
    EXPECT_EQ(playback.error.get(), std::string(SavedAudioPlayback::openTimedOut));
    EXPECT_TRUE(player.plays.empty());
    // After a failure the same request opens afresh.
    playback.play({"fifo"}, passage(1, 2));
    EXPECT_TRUE(playback.isLoading.get());
    EXPECT_FALSE(playback.error.get());
}

TEST_F(SavedAudioPlaybackTest, SeeksAreHeldWithinThePassageAndTheEndPauses) {
    open(passage(5, 9), 60);
    // Held to 5, the start, and playing goes on. The seek to 100 is held to 9, which is the end,
    // so that one also pauses.
    playback.seek(2);
    EXPECT_EQ(playback.position.get(), 5);
    EXPECT_TRUE(playback.isPlaying.get());
    playback.seek(100);
    EXPECT_EQ(playback.position.get(), 9);
    EXPECT_FALSE(playback.isPlaying.get());
    EXPECT_FALSE(player.playing);
    // NaN cannot be held in a range, so the seek is dropped and the position stays at 9.
    playback.seek(std::nan(""));
    EXPECT_EQ(playback.position.get(), 9);
}

TEST_F(SavedAudioPlaybackTest, ASeekWhileOpeningIsIgnored) {
    playback.play({"part-1.m4a"}, passage(5, 9));
    // There are no bounds to hold the seek in yet, so it is dropped and not kept for when the file
    // opens.
    playback.seek(7);
    EXPECT_FALSE(playback.isSeeking.get());
    EXPECT_EQ(playback.position.get(), 0);
}

TEST_F(SavedAudioPlaybackTest, ResumingNearTheEndStartsOverAndElsewhereGoesOn) {
    open(passage(5, 9), 60);
    // 8.96 is 0.04 s from the end: too far to count as ended, so the first toggle still pauses,
    // but near enough that resuming starts over at 5. From 8.9, which is 0.1 s away, it goes on
    // where it was.
    player.report(8.96);
    playback.togglePause();
    EXPECT_FALSE(player.playing);
    playback.togglePause();
    EXPECT_EQ(player.plays.back(), std::pair(5.0, std::optional(9.0)));

    player.report(8.9);
    playback.togglePause();
    playback.togglePause();
    EXPECT_EQ(player.plays.back(), std::pair(8.9, std::optional(9.0)));
}

TEST_F(SavedAudioPlaybackTest, ThePassageAskedForAgainPausesAndResumes) {
    open(passage(5, 9), 60);
    // A request equal to the current one works as a pause toggle. The single load at the end shows
    // that the file stayed open throughout.
    playback.play({"part-1.m4a"}, passage(5, 9));
    EXPECT_FALSE(playback.isPlaying.get());
    playback.play({"part-1.m4a"}, passage(5, 9));
    EXPECT_TRUE(playback.isPlaying.get());
    EXPECT_EQ(player.loads.size(), 1U);
}

TEST_F(SavedAudioPlaybackTest, OnlyTheListedSpeedsAreTakenAndAPausedPlayerStaysPaused) {
    open(passage(5, 9), 60);
    // Neither 1.75 nor 3.0 is on the list. They are ignored, not rounded to a neighbour, so the
    // rate is still the 1.0 it began with.
    playback.setRate(1.75F);
    playback.setRate(3.0F);
    EXPECT_EQ(playback.rate.get(), 1.0F);
    playback.setRate(2.0F);
    EXPECT_EQ(player.rate, 2.0);
    playback.togglePause();
    // Counted beforehand because a speed change that restarted the paused player would add an
    // entry to `plays`.
    const std::size_t plays = player.plays.size();
    playback.setRate(1.5F);
    EXPECT_EQ(playback.rate.get(), 1.5F);
    EXPECT_EQ(player.plays.size(), plays);
    EXPECT_FALSE(player.playing);

    // The speed outlives a stop.
    playback.stop();
    open(passage(1, 3), 60);
    EXPECT_EQ(player.rate, 1.5);
}

TEST_F(SavedAudioPlaybackTest, AFileThatWillNotOpenShowsTheSentenceForItsKind) {
    using Kind = AudioPlayerError::Kind;
    const std::string damaged(SavedAudioPlayback::couldNotPlay);
    const std::string parts(SavedAudioPlayback::couldNotOpenEveryPart);
    // Built with an empty detail, while the failure below carries "decoder said no". That the two
    // sentences are equal shows the detail is not passed on to the user.
    const std::string noOutput = AudioPlayerError{Kind::noOutput, {}}.message();
    const struct {
        std::vector<fs::path> files;
        Kind kind;
        std::string shown;
    } cases[] = {
        {{"a.m4a"}, Kind::missing, damaged},
        {{"a.m4a"}, Kind::unreadable, damaged},
        {{"a.m4a"}, Kind::failed, damaged},
        {{"a.m4a"}, Kind::noOutput, noOutput},
        {{"a.m4a", "b.m4a"}, Kind::unreadable, parts},
        {{"a.m4a", "b.m4a"}, Kind::noOutput, noOutput},
    };
    // `noOutput` keeps its own sentence for any number of files here, as the fault is not in them.
    // For the other kinds the count decides: one file gives `couldNotPlay`, two give
    // `couldNotOpenEveryPart`.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown + " for " + std::to_string(c.files.size()) + " files");
        playback.stop();
        playback.play(c.files, recording(), {10, 20});
        loop.runUntilIdle();
        player.answer(std::unexpected(AudioPlayerError{c.kind, "decoder said no"}));
        loop.runUntilIdle();
        EXPECT_EQ(playback.error.get(), c.shown);
        EXPECT_FALSE(playback.isLoading.get());
        EXPECT_TRUE(playback.source.get());  // the bar goes on naming what failed
    }
}

TEST_F(SavedAudioPlaybackTest, ARecordingsPartsAreOneTimeLine) {
    playback.play({"a.m4a", "b.m4a", "c.m4a"}, recording(), {10, 20, 5});
    loop.runUntilIdle();
    player.answer(10.0);
    loop.runUntilIdle();
    // 10 + 20 + 5 = 35 is known as soon as the first part opens, because the lengths came with the
    // request. The other two files have not been loaded yet.
    EXPECT_EQ(playback.duration.get(), 35);
    EXPECT_EQ(playback.upperBound(), 35);

    // Seeking to 12 s opens the second part at its 2nd second.
    playback.seek(12);
    // The target lies in another file, so the seek stays open until that file has loaded.
    EXPECT_TRUE(playback.isSeeking.get());
    loop.runUntilIdle();
    player.answer(20.0);
    loop.runUntilIdle();
    EXPECT_FALSE(playback.isSeeking.get());
    EXPECT_EQ(player.loads.back(), fs::path("b.m4a"));
    // 12 - 10 = 2 within the second part. It gets no end, because it plays to the end of its file
    // and `ended` then brings the next part.
    EXPECT_EQ(player.plays.back(), std::pair(2.0, std::optional<double>()));
    // The player reports seconds within its own file; the 10 s of the first part are added, which
    // gives 13.
    player.report(3);
    EXPECT_EQ(playback.position.get(), 13);

    // The second part's end goes on with the third from its start.
    if (player.ended) player.ended();
    loop.runUntilIdle();
    player.answer(5.0);
    loop.runUntilIdle();
    EXPECT_EQ(player.loads.back(), fs::path("c.m4a"));
    // The last part does get an end, the recording's bound in its own seconds: 35 - 30 = 5.
    EXPECT_EQ(player.plays.back(), std::pair(0.0, std::optional(5.0)));
    EXPECT_EQ(playback.position.get(), 30);
    EXPECT_TRUE(playback.isPlaying.get());
    if (player.ended) player.ended();
    EXPECT_FALSE(playback.isPlaying.get());
    EXPECT_EQ(playback.position.get(), 35);
    EXPECT_TRUE(playback.playedPassages(meetingID).empty());  // a recording leaves no receipt
}

TEST_F(SavedAudioPlaybackTest, OnlyTheLatestSeekCountsAndAStuckSeekTimesOut) {
    playback.play({"a.m4a", "b.m4a"}, recording(), {10, 20});
    loop.runUntilIdle();
    player.answer(10.0);
    loop.runUntilIdle();
    playback.seek(12);
    loop.runUntilIdle();
    playback.seek(3);  // back in the first part, while the second opens
    loop.runUntilIdle();
    EXPECT_EQ(playback.position.get(), 3);
    // `answer` takes the oldest load, which is the one seek(12) started. That seek has been
    // replaced, so its result must not raise an error.
    player.answer(20.0);  // the first seek's load, answered late
    loop.runUntilIdle();
    EXPECT_FALSE(playback.error.get());

    // 25 s is again in the second part, and this load is left unanswered, so 15.1 s runs past the
    // limit. A seek has its own sentence, apart from that of an opening.
    playback.seek(25);
    loop.runUntilIdle();
    loop.advance(15.1);
    EXPECT_EQ(playback.error.get(), std::string(SavedAudioPlayback::seekTimedOut));
    EXPECT_FALSE(playback.isSeeking.get());
    EXPECT_TRUE(playback.source.get());
    playback.seek(1);  // nothing while the error shows
    playback.togglePause();
    EXPECT_FALSE(playback.isSeeking.get());
    EXPECT_FALSE(playback.isPlaying.get());
}

TEST_F(SavedAudioPlaybackTest, AMomentPlaysFromItsSecondToTheEnd) {
    SavedAudioSource moment = recording();
    moment.momentSeconds = 42;
    open(moment, 60);
    EXPECT_EQ(playback.lowerBound(), 42);
    EXPECT_EQ(playback.upperBound(), 60);
    // A moment has no end of its own, so the length of the file, 60, is used as one.
    EXPECT_EQ(player.plays.back(), std::pair(42.0, std::optional(60.0)));
}

TEST_F(SavedAudioPlaybackTest, ReceiptsRaiseTheRevisionOnceAndTheContextIgnoresThePosition) {
    int contextChanges = 0;
    const Subscription watching = playback.contextChanges.observe([&] { ++contextChanges; });
    open(passage(5, 9), 60);
    const int afterOpening = contextChanges;
    EXPECT_GT(afterOpening, 0);
    player.report(6);
    player.report(7);
    // Views read again on each context change, so a position report, which comes many times during
    // playback, must not raise one.
    EXPECT_EQ(contextChanges, afterOpening);

    if (player.ended) player.ended();
    EXPECT_EQ(playback.evidenceRevision.get(), 1U);
    EXPECT_TRUE(playback.wasPlayed(*passage(5, 9).segment, meetingID, SavedAudioVersion{.size = 10, .modified = 1}));
    // Without a version there is nothing to compare with the receipt, so the passage counts as not
    // played.
    EXPECT_FALSE(playback.wasPlayed(*passage(5, 9).segment, meetingID, std::nullopt));
    EXPECT_FALSE(playback.hasPlaybackReceipt(*passage(5, 9).segment, UUID::random()));

    // The same passage played again from the same file changes nothing.
    playback.togglePause();
    // The toggle after the end plays the passage again. Its second end finds an equal receipt, so
    // the revision stays at 1 and nothing is read again needlessly.
    if (player.ended) player.ended();
    EXPECT_EQ(playback.evidenceRevision.get(), 1U);

    const int beforeForgetting = contextChanges;
    playback.forgetPlayedPassages();
    EXPECT_EQ(playback.evidenceRevision.get(), 2U);
    EXPECT_EQ(contextChanges, beforeForgetting + 1);
    // There is nothing left to forget, so neither the revision nor the context moves. Only a call
    // that drops a receipt counts as a change.
    playback.forgetPlayedPassages();
    EXPECT_EQ(playback.evidenceRevision.get(), 2U);
    EXPECT_EQ(contextChanges, beforeForgetting + 1);
}

TEST_F(SavedAudioPlaybackTest, StoppingClearsWhatIsShownAndDropsALateOpening) {
    playback.play({"part-1.m4a"}, passage(5, 9));
    loop.runUntilIdle();
    playback.stop();
    // Stopping does not take the load back, so its answer still comes. The length of 60 is
    // ignored: the duration stays 0 and nothing plays.
    player.answer(60.0);
    loop.runUntilIdle();
    EXPECT_FALSE(playback.source.get());
    EXPECT_FALSE(playback.isLoading.get());
    EXPECT_TRUE(player.plays.empty());
    EXPECT_EQ(playback.duration.get(), 0);
}

}  // namespace
}  // namespace nolt
