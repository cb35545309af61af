/*
 * Checks how a query finds and ranks a meeting's passages. The fixture builds meetings whose
 * passages are stored latest first, so a result in time order proves that the search sorted it.
 * One test pins the score of single passages through a table, the others the order of several hits
 * and the listing for a blank query. Hits point into the meeting they came from, so the meeting
 * must outlive them.
 */
#include "core/transcript/TranscriptSearch.h"

#include "TranscriptTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace nolt {
namespace {

using test::passage;
using test::recording;

class TranscriptSearchTest : public ::testing::Test {
protected:
    // LC_ALL outranks LANG and the other LC_ variables, and the final 1 replaces a value already
    // set, so the tests do not depend on the locale of the machine.
    void SetUp() override { ::setenv("LC_ALL", "en_US.UTF-8", 1); }
    void TearDown() override { ::unsetenv("LC_ALL"); }

    // A meeting with one passage per text, 10 s apart, in reverse time order.
    static Meeting meetingOf(std::initializer_list<const char*> texts) {
        const AudioArtifact mic = recording(AudioArtifact::Source::microphone);
        Meeting meeting = test::meetingWith({mic});
        // Three texts start at 30, 20 and 10 s: the first one given is the latest.
        double start = 10.0 * static_cast<double>(texts.size());
        for (const char* text : texts) {
            meeting.transcriptSegments.push_back(passage(mic, start, start + 1, text));
            start -= 10;
        }
        return meeting;
    }

    // No hit is reported as 0, so a 0 in the table below means that the passage was not found.
    // Only the number leaves this function, as the hits refer to the local meeting.
    static double scoreOf(std::string_view query, const char* text) {
        const Meeting meeting = meetingOf({text});
        const std::vector<TranscriptHit> hits = TranscriptSearch::hits(meeting, query);
        return hits.empty() ? 0 : hits.front().score;
    }
};

TEST_F(TranscriptSearchTest, ScoresTermsFoundAsWordsAndTheWholeQuery) {
    struct Case {
        const char* query;
        const char* text;
        double score;
    };
    // The scores add up from the share of the query's distinct words, without stop words, that
    // occur as whole words, plus 0.5 if the query as a whole occurs in the text. "budget review"
    // in "the budget only" gives 1/2; in "our Budget Review today" it gives 2/2 + 0.5. A query
    // without countable words scores 1 when found.
    const std::vector<Case> cases = {
        {"the budget", "Budget is tight", 1},  // "the" is a stop word
        {"the budget", "About THE BUDGET now", 1.5},
        {"budget review", "the budget only", 0.5},
        {"budget review", "review of the budget", 1},
        {"budget review", "our Budget Review today", 1.5},
        {"budget budget", "budget", 1},   // repeated words count once
        {"plan", "planning ahead", 0.5},  // no whole word, but a substring
        {"plan", "no match here", 0},
        {"and the", "you and the team", 1},  // only stop words: the substring alone
        {"and the", "the team and you", 0},
        {"don't", "I don't know", 1.5},  // words "don" and "t"
        {"t", "don't", 1.5},
        {"caf\u00E9", "Caf\u00C9 au lait", 1.5},
        {"cafe", "Caf\u00E9 au lait", 0},  // accents count
        {"cafe", "cafe\u0301 noir", 0},    // a combining accent belongs to its word
        {"noir", "cafe\u0301 noir", 1.5},
        {"lait", "Cr\u00E8me-lait", 1.5},
        {"?!", "What?!", 1},  // no letter or digit: substring only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scoreOf(c.query, c.text), c.score) << c.query << " / " << c.text;
    }
}

TEST_F(TranscriptSearchTest, OrdersHitsByScoreThenTime) {
    // The passages start at 50, 40, 30, 20 and 10 s. "other" gives no hit, and the two passages
    // scoring 0.5 come with the earlier one, at 10 s, first.
    const Meeting meeting = meetingOf({"budget review", "budget", "review budget", "other", "budget"});
    std::vector<std::pair<double, double>> found;
    for (const TranscriptHit& hit : TranscriptSearch::hits(meeting, "budget review")) {
        found.emplace_back(hit.score, hit.meetingSeconds);
    }
    EXPECT_EQ(found, (std::vector<std::pair<double, double>>{{1.5, 50}, {1, 30}, {0.5, 10}, {0.5, 40}}));
}

TEST_F(TranscriptSearchTest, ListsEveryPassageForAQueryOfWhiteSpace) {
    // Blank queries skip the scoring, so even the passage with empty text is listed, in time
    // order.
    const Meeting meeting = meetingOf({"late", "", "early"});
    const std::vector<TranscriptHit> hits = TranscriptSearch::hits(meeting, " \n\t");
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].segment().text, "early");
    EXPECT_EQ(hits[1].segment().text, "");
    EXPECT_EQ(hits[2].meetingSeconds, 30);
    EXPECT_EQ(hits[2].id(), meeting.transcriptSegments[0].id);
    // The meeting's own passages, not copies.
    EXPECT_EQ(hits[0].passage, &meeting.transcriptSegments[2]);
    for (const TranscriptHit& hit : hits) {
        EXPECT_EQ(hit.score, 0);
    }
}

}  // namespace
}  // namespace nolt
