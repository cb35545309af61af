// The reviewed follow-ups computed off the main thread: the notes are parsed on a worker, the
// recordings asked about on the loop's thread, the items arrive on the loop only once the work
// is done, the same as the list computed in place, and a newer request supersedes an older.
#include "app/followups/ReviewedFollowUpsWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/onboarding/DemoMeeting.h"
#include "core/async/ManualLoop.h"
#include "core/async/ThreadPool.h"
#include "support/HeldWorkers.h"
#include "support/app/FakePassagePlayer.h"

namespace nolt::test {
namespace {

using Items = std::vector<ReviewedFollowUps::Item>;

// The meetings are made at 1000, 1001 and 1002, so their order in a list is settled by time and
// does not hang on their identifiers.
std::vector<std::shared_ptr<const Meeting>> library() {
    std::vector<std::shared_ptr<const Meeting>> meetings;
    for (int i = 0; i < 3; ++i) {
        Meeting meeting = DemoMeeting::make(Timestamp(1000.0 + i));
        meeting.title = "Launch review " + std::to_string(i);
        meetings.push_back(std::make_shared<const Meeting>(std::move(meeting)));
    }
    return meetings;
}

// The parse counters are atomic because worker threads raise them. The audio counters are plain
// integers, as those questions are expected on the main thread only. The thread's identity is
// taken when the fixture is built, which is the thread the test body runs on.
struct Watched {
    std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> parses = 0;
    std::atomic<int> parsesOnMain = 0;
    int audioQuestions = 0;
    int audioQuestionsOffMain = 0;
};

class ReviewedFollowUpsWorkTest : public ::testing::Test {
protected:
    ReviewedFollowUpsWork::Services services() {
        // Answers yes throughout and only records who asked, so the results can be compared with a
        // list computed with anyAudio.
        audio.saved = [this](const TranscriptSegment&, const Meeting&) {
            ++watched.audioQuestions;
            if (std::this_thread::get_id() != watched.mainThread) ++watched.audioQuestionsOffMain;
            return true;
        };
        // The parse step counts and then calls the real function, so the published items are those
        // of the real parser.
        return ReviewedFollowUpsWork::Services{
            .loop = loop,
            .workers = workers,
            .audio = audio,
            .parse = [this](std::span<const std::shared_ptr<const Meeting>> meetings, bool completed,
                            std::string_view query, std::string_view locale, ReviewedFollowUps::ActionCache* cache) {
                ++watched.parses;
                if (std::this_thread::get_id() == watched.mainThread) ++watched.parsesOnMain;
                return ReviewedFollowUps::candidates(meetings, completed, query, locale, cache);
            }};
    }

    Watched watched;
    FakePassagePlayer audio;
    ManualLoop loop;
    // Declared last, so the pool is destroyed before the counters, the player and the loop that
    // its work uses.
    ThreadPool workers{2, "app.nolt.Nolt.test-followups"};
};

TEST_F(ReviewedFollowUpsWorkTest, ItemsArriveOnTheLoopAfterTheWorkerParsedTheNotes) {
    const std::vector<std::shared_ptr<const Meeting>> meetings = library();
    const ReviewedFollowUps::HasAudio anyAudio = [](const TranscriptSegment&, const Meeting&) { return true; };
    struct Case {
        bool completed;
        std::string query;
    };
    // The search without a match must still publish, as an empty list.
    for (const Case& c : std::vector<Case>{{false, ""}, {false, "priya"}, {false, "no such thing"}, {true, ""}}) {
        SCOPED_TRACE(c.query);
        ReviewedFollowUpsWork work(services());
        // Optional, to tell "nothing has arrived" from "an empty list has arrived".
        std::optional<Items> published;
        {
            // Keeps the workers occupied until the inner block ends, so the check before its
            // closing brace cannot race with a fast parse.
            HeldWorkers held(workers);
            work.request({.meetings = meetings, .completed = c.completed, .query = c.query},
                         [&](Items items) { published = std::move(items); });
            loop.runUntilIdle();
            EXPECT_FALSE(published) << "nothing is listed while the workers are busy";
        }
        ASSERT_TRUE(loop.runUntil([&] { return published.has_value(); }, 30));
        // The reference list is computed in place on this thread, straight through items() and not
        // through the counted parse function.
        EXPECT_EQ(*published, ReviewedFollowUps::items(meetings, c.completed, c.query, anyAudio));
    }
    // One parse for each of the four cases.
    EXPECT_EQ(watched.parses, 4);
    EXPECT_EQ(watched.parsesOnMain, 0);
    EXPECT_GT(watched.audioQuestions, 0);
    EXPECT_EQ(watched.audioQuestionsOffMain, 0) << "the recordings are the main thread's question";
}

TEST_F(ReviewedFollowUpsWorkTest, OnlyTheNewestRequestPublishes) {
    const std::vector<std::shared_ptr<const Meeting>> meetings = library();
    ReviewedFollowUpsWork work(services());
    std::vector<std::string> published;
    {
        HeldWorkers held(workers);
        // Both requests are made while the workers are held, so the first cannot have published
        // before the second replaces it.
        work.request({.meetings = meetings}, [&](Items) { published.emplace_back("first"); });
        work.request({.meetings = meetings, .query = "no such thing"},
                     [&](Items) { published.emplace_back("second"); });
        loop.runUntilIdle();
    }
    // Waits for both parses, since the older request is still parsed; what must not happen is that
    // its result gets published.
    ASSERT_TRUE(loop.runUntil([&] { return watched.parses == 2 && !published.empty(); }, 30));
    // Gives a late result of the first request the chance to arrive before the final check.
    loop.runUntilIdle();
    EXPECT_EQ(published, std::vector<std::string>{"second"});
}

}  // namespace
}  // namespace nolt::test
