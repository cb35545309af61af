/*
 * Checks the queue that shows one question at a time and hands its answer back to the task that
 * asked. Tasks are spawned in a TaskScope and wait in center.ask; a test then answers or dismisses
 * the current question by hand, and runs the ManualLoop so that the waiting task can store its
 * result. Nothing moves between tasks until the loop is run, which is why each check of a stored
 * answer follows runUntilIdle.
 */
#include "app/base/PromptCenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "support/AsyncTesting.h"

namespace nolt {
namespace {

using test::storeResult;
using Paths = std::vector<std::filesystem::path>;

// The trailing 1 is the fallback answer, here the index of Cancel. A question made this way
// therefore gives 1 when it is dismissed, when its task is stopped or when the center goes away.
Question<std::size_t> alert(std::string title) {
    return Question<std::size_t>(
        Prompt{.title = std::move(title), .buttons = {{"OK"}, {"Cancel", PromptButton::Role::cancel}}}, 1);
}

class PromptCenterTest : public testing::Test {
protected:
    std::string shownTitle() const {
        const auto& shown = center.current().get();
        return shown ? shown->prompt().title : "";
    }

    // Members are destroyed in reverse order, so both scopes end their tasks while the center
    // those tasks wait in, and the loop they run on, still exist. Keep the loop first and the
    // scopes last.
    ManualLoop loop;
    PromptCenter center;
    TaskScope asking{loop};
    TaskScope alsoAsking{loop};
};

// The parts' alerts: the chosen button, or the last one (Cancel, Done, the only OK) when the
// alert is dismissed.
TEST_F(PromptCenterTest, AnAlertGivesTheChosenButtonOrItsLastWhenDismissed) {
    // With no chosen button the test dismisses the alert. Three buttons then give index 2, while
    // an empty list has no last index and is expected to give 0.
    struct Case {
        std::vector<PromptButton> buttons;
        std::optional<std::size_t> chosen;
        std::size_t answer;
    };
    const std::vector<Case> cases{
        {{}, std::nullopt, 0},
        {{{"OK"}}, std::nullopt, 0},
        {{{"Show in Files"}, {"Done"}}, std::nullopt, 1},
        {{{"Delete"}, {"Keep"}, {"Cancel"}}, std::nullopt, 2},
        {{{"Delete"}, {"Keep"}, {"Cancel"}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons.size());
        std::optional<std::size_t> answer;
        asking.spawn(storeResult(center.ask(Prompt{.title = "Delete audio?", .buttons = c.buttons}), answer));
        loop.runUntilIdle();
        ASSERT_EQ(shownTitle(), "Delete audio?");
        if (c.chosen) {
            EXPECT_TRUE(center.current().get()->answer(*c.chosen));
        } else {
            EXPECT_TRUE(center.current().get()->dismiss());
        }
        loop.runUntilIdle();
        EXPECT_EQ(answer, c.answer);
    }
}

TEST_F(PromptCenterTest, ShowsQuestionsOneAtATimeInTheOrderAsked) {
    std::optional<std::size_t> first, second;
    std::optional<Paths> third;
    asking.spawn(storeResult(center.ask(alert("First")), first));
    asking.spawn(storeResult(center.ask(alert("Second")), second));
    Question<Paths> panel(Prompt{.kind = Prompt::Kind::openFiles, .title = "Import"}, Paths{});
    asking.spawn(storeResult(center.ask(panel), third));
    loop.runUntilIdle();
    std::vector<std::string> shown;
    // Watching starts when First is already up, so the log begins with Second. The closing empty
    // string is the change to no question at all, for which shownTitle gives an empty title.
    Subscription watching = center.current().observe([&] { shown.push_back(shownTitle()); });

    EXPECT_EQ(shownTitle(), "First");
    EXPECT_EQ(center.waiting(), 2u);
    EXPECT_TRUE(center.current().get()->answer(std::size_t{0}));
    // The loop has not run since the answer, so the next question must come up within the answer
    // call itself.
    EXPECT_EQ(shownTitle(), "Second");
    EXPECT_TRUE(center.current().get()->dismiss());
    EXPECT_EQ(center.current().get()->prompt().kind, Prompt::Kind::openFiles);
    EXPECT_TRUE(center.current().get()->answer(Paths{"/tmp/a.m4a", "/tmp/b.m4a"}));
    EXPECT_EQ(center.current().get(), nullptr);
    loop.runUntilIdle();

    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 1u);
    EXPECT_EQ(third, (Paths{"/tmp/a.m4a", "/tmp/b.m4a"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Second", "Import", ""}));
}

TEST_F(PromptCenterTest, AStopAnswersTheFallbackAndTheNextQuestionComesUp) {
    std::optional<std::size_t> stopped, queuedThenStopped, other;
    asking.spawn(storeResult(center.ask(alert("Stopped while shown")), stopped));
    alsoAsking.spawn(storeResult(center.ask(alert("Next")), other));
    asking.spawn(storeResult(center.ask(alert("Stopped while queued")), queuedThenStopped));
    loop.runUntilIdle();
    EXPECT_EQ(center.waiting(), 2u);

    // This scope asked the first and the third question. Stopping it must take one off the screen
    // and one out of the queue, leaving the other scope's question shown and nothing waiting.
    asking.stopAll();
    loop.runUntilIdle();
    EXPECT_EQ(stopped, 1u);
    EXPECT_EQ(queuedThenStopped, 1u);
    EXPECT_EQ(shownTitle(), "Next");
    EXPECT_EQ(center.waiting(), 0u);
    center.current().get()->answer(std::size_t{0});
    loop.runUntilIdle();
    EXPECT_EQ(other, 0u);
}

TEST_F(PromptCenterTest, AQuestionOfATaskThatWentAwayLeavesTheQueue) {
    std::optional<std::size_t> kept;
    {
        TaskScope shortLived(loop);
        std::optional<std::size_t> never;
        shortLived.spawn(storeResult(center.ask(alert("Gone")), never));
        asking.spawn(storeResult(center.ask(alert("Kept")), kept));
        loop.runUntilIdle();
        EXPECT_EQ(shownTitle(), "Gone");
    }
    EXPECT_EQ(shownTitle(), "Kept");
}

TEST(PromptCenter, GoingAwayGivesEveryWaitingTaskItsFallback) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::optional<std::size_t> first, second;
    {
        PromptCenter center;
        scope.spawn(storeResult(center.ask(alert("One")), first));
        scope.spawn(storeResult(center.ask(alert("Two")), second));
        loop.runUntilIdle();
    }
    // The center is already gone here, but its two tasks still live in the outer scope and need a
    // turn to store the fallback.
    loop.runUntilIdle();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 1u);
}

}  // namespace
}  // namespace nolt
