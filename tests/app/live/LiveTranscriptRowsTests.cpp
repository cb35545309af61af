// The live transcript's read side: each source's text under the recognizer's results, the rows
// of both sources and the notices in one order with stable identities, the status sentence and
// the summed-up phase.
#include <gtest/gtest.h>

#include "app/live/LiveTranscriptRows.h"

namespace nolt::test {
namespace {

using Source = AudioArtifact::Source;
using K = LiveTranscriptPhase::Kind;

// One transcript carries through every step, so each expectation depends on all the calls before
// it; a step added in the middle can move the settled time and change what later calls keep.
TEST(LiveTranscript, FinalTextReplacesWhatItCoversAndVolatileTextNeverGoesBack) {
    LiveTranscript transcript;
    transcript.apply({2.0, 4.0, "  hello there \n"}, true);
    EXPECT_EQ(transcript.finalized, (std::vector<LivePassage>{{2.0, 4.0, "hello there"}}));
    // This final starts at the same 2.0 and reaches past the 4.0 of the first one, so it takes
    // that passage's place and the list still holds one entry.
    transcript.apply({2.0, 4.5, "hello their"}, true);
    EXPECT_EQ(transcript.finalized, (std::vector<LivePassage>{{2.0, 4.5, "hello their"}}));
    // The later passage arrives first. Finals are kept in order of start, so "five" lands at index
    // 1, between 2.0 and 6.0, and the settled time stays at 7.0, the furthest end, instead of
    // dropping to the 5.5 of the last call.
    transcript.apply({6.0, 7.0, "six"}, true);
    transcript.apply({5.0, 5.5, "five"}, true);
    ASSERT_EQ(transcript.finalized.size(), 3u);
    EXPECT_EQ(transcript.finalized[1].text, "five");
    EXPECT_DOUBLE_EQ(transcript.settledThrough(), 7.0);
    // Volatile text already covered by final text is ignored; newer volatile text replaces it.
    transcript.apply({6.5, 7.0, "old"}, false);
    EXPECT_FALSE(transcript.volatilePassage);
    // A start of exactly 7.0 equals the settled time and still counts as new, while the passage
    // above, which ends at 7.0, is covered.
    transcript.apply({7.0, 8.0, "eight"}, false);
    transcript.apply({7.0, 8.5, "eight and"}, false);
    EXPECT_EQ(transcript.volatilePassage, (LivePassage{7.0, 8.5, "eight and"}));
    // A final that ends after the volatile one's start removes it; blank text adds nothing.
    transcript.apply({7.0, 8.6, "  "}, true);
    EXPECT_FALSE(transcript.volatilePassage);
    EXPECT_EQ(transcript.finalized.size(), 3u);
    // Every white space and line break goes from the ends, not only the ASCII ones.
    transcript.apply({9.0, 9.5, "\u00a0nine\u2028\u3000"}, true);
    EXPECT_EQ(transcript.finalized.back(), (LivePassage{9.0, 9.5, "nine"}));
    transcript.apply({9.5, 10.0, "\u2003ten\u0085"}, false);
    EXPECT_EQ(transcript.volatilePassage, (LivePassage{9.5, 10.0, "ten"}));
    // Punctuation and spaces alone are not words, however long the text is.
    EXPECT_TRUE(hasWords("ça"));
    EXPECT_FALSE(hasWords(" ... ?"));
}

TEST(LiveTranscriptRows, MergeOrdersByStartThenFinalThenSource) {
    std::map<Source, LiveTranscript> transcripts;
    // The lists are filled directly instead of through apply(), so the test covers merging alone.
    transcripts[Source::system].finalized = {{3.0, 4.0, "them"}};
    transcripts[Source::microphone].finalized = {{3.0, 4.0, "me"}, {12.5, 13.0, "later"}};
    transcripts[Source::microphone].volatilePassage = LivePassage{3.0, 5.0, "still"};
    const std::vector<LiveTranscriptRow> rows =
        LiveTranscriptRows::merge(transcripts, {{0, 3.0, "Microphone: live transcript restarted."}});
    std::vector<std::string> ids;
    for (const LiveTranscriptRow& row : rows) ids.push_back(row.id);
    // Four of the five rows start at 3.0, so the tie rules decide: the notice first, then the
    // finals with the microphone before the system, then the volatile row, although it is the
    // microphone's. The volatile id holds no time, so the row keeps its identity while its passage
    // moves on.
    EXPECT_EQ(ids, (std::vector<std::string>{"notice-0", "microphone-3.0", "system-3.0", "microphone-volatile",
                                             "microphone-12.5"}));
}

TEST(LiveTranscriptRows, TheStatusLineSaysWhatRunsAndOffersOneAction) {
    using Line = LiveTranscriptStatusLine;
    const std::vector<Source> both{Source::microphone, Source::system};
    const LiveModelAvailability ready{LiveModelAvailability::Kind::ready, {}};
    // The same paused phase serves as input below and as the expected summary, so the pause reason
    // has to survive the summing up.
    const LiveTranscriptPhase behind =
        LiveTranscriptPhase::paused(LivePauseReason::of(LivePauseReason::Kind::fellBehind));
    struct Case {
        std::map<Source, LiveTranscriptPhase> phases;
        std::optional<LiveModelAvailability> availability;
        Line line;
    };
    // No phases means starting while the availability is unknown, but off with an offer to turn on
    // once the model is ready. A pause names its source when only one source has it; when both
    // share it, the prefix goes. A starting source outweighs a live one, and a live one outweighs
    // a stopping one.
    const Case cases[] = {
        {{}, std::nullopt, {"Starting live transcript…", Line::Indicator::progress, Line::Action::none}},
        {{},
         LiveModelAvailability{LiveModelAvailability::Kind::unsupported, "zz"},
         {"No live transcript: the speech engine on this computer doesn't support zz. Recording continues.",
          Line::Indicator::off, Line::Action::none}},
        {{{Source::microphone, LiveTranscriptPhase::of(K::live)}, {Source::system, behind}},
         ready,
         {"System audio: Live transcript paused. The live transcript fell behind. Recording continues.",
          Line::Indicator::paused, Line::Action::tryAgain}},
        {{{Source::microphone, behind}, {Source::system, behind}},
         ready,
         {"Live transcript paused. The live transcript fell behind. Recording continues.", Line::Indicator::paused,
          Line::Action::tryAgain}},
        {{{Source::microphone, LiveTranscriptPhase::of(K::live)},
          {Source::system, LiveTranscriptPhase::of(K::starting)}},
         ready,
         {"Starting live transcript…", Line::Indicator::progress, Line::Action::none}},
        {{{Source::microphone, LiveTranscriptPhase::of(K::live)},
          {Source::system, LiveTranscriptPhase::of(K::stopping)}},
         ready,
         {"Live", Line::Indicator::live, Line::Action::none}},
        {{}, ready, {"Live transcript is off. Recording continues.", Line::Indicator::off, Line::Action::turnOn}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(LiveTranscriptRows::statusLine(cases[i].phases, cases[i].availability, both), cases[i].line) << i;
    }
    // One paused source outweighs a live one, so a problem on either side shows.
    EXPECT_EQ(LiveTranscriptRows::summaryPhase(
                  {{Source::microphone, LiveTranscriptPhase::of(K::live)}, {Source::system, behind}}, both),
              behind);
    EXPECT_EQ(LiveTranscriptRows::summaryPhase({{Source::microphone, LiveTranscriptPhase::of(K::stopped)},
                                                {Source::system, LiveTranscriptPhase::of(K::stopped)}},
                                               both),
              LiveTranscriptPhase::of(K::stopped));
    // A source without an entry counts as off, so a single stopped source does not make the whole
    // transcript stopped; the case above needs both.
    EXPECT_EQ(LiveTranscriptRows::summaryPhase({{Source::microphone, LiveTranscriptPhase::of(K::stopped)}}, both),
              LiveTranscriptPhase::of(K::off));
}

}  // namespace
}  // namespace nolt::test
