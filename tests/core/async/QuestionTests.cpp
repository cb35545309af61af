/*
 * Checks that a task awaiting a Question gets one answer, however the prompt ends. The test acts
 * as the user through question.pending(), while the asking task runs in a TaskScope on a
 * ManualLoop. An answer resumes the task through the loop, so the loop is pumped before the choice
 * is read. A dismissal or a stop yields the fallback given to the constructor, and destroying the
 * awaiting frame settles the question without delivering anything.
 */
#include "core/async/Question.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/AsyncTesting.h"
#include "core/async/Awaitables.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"

namespace nolt {
namespace {

using test::storeResult;

// Both constants are positions in the button list that deletePrompt() builds, so they have to
// change together with its order.
constexpr std::size_t kKeep = 0;
constexpr std::size_t kDelete = 1;

Prompt deletePrompt() {
    return Prompt{.title = "Delete the recording?",
                  .message = "The audio goes; the transcript stays.",
                  .buttons = {{"Keep", PromptButton::Role::cancel}, {"Delete", PromptButton::Role::destructive}}};
}

Task<std::size_t> ask(Question<std::size_t> question) {
    std::size_t chosen = co_await question;
    co_return chosen;
}

// The ways a question can end. The trace in the test prints the enumerator's number, so 0 stands
// for answerDelete and 3 for stopBeforeAsked.
enum class Settle { answerDelete, dismiss, stopWhileShown, stopBeforeAsked };

TEST(Question, TheTaskAlwaysGetsAnAnswer) {
    struct Case {
        Settle settle;
        std::size_t expected;
    };
    for (const Case& c : {Case{Settle::answerDelete, kDelete}, Case{Settle::dismiss, kKeep},
                          Case{Settle::stopWhileShown, kKeep}, Case{Settle::stopBeforeAsked, kKeep}}) {
        SCOPED_TRACE(static_cast<int>(c.settle));
        ManualLoop loop;
        TaskScope scope(loop);
        Question<std::size_t> question(deletePrompt(), kKeep);
        int settledCalls = 0;
        // Registered before the task starts, so it counts settling on each path, including a stop
        // that comes before the question is awaited.
        question.pending()->onSettled([&] { settledCalls += 1; });
        std::optional<std::size_t> chosen;
        scope.spawn(storeResult(ask(question), chosen));
        // Runs before the first pump, so the stop is already requested when the task's body
        // begins.
        if (c.settle == Settle::stopBeforeAsked) scope.stopAll();
        loop.runUntilIdle();
        switch (c.settle) {
            // A true result means that this very call settled the question; the later calls that
            // expect false rely on that.
            case Settle::answerDelete: EXPECT_TRUE(question.pending()->answer(kDelete)); break;
            case Settle::dismiss: EXPECT_TRUE(question.pending()->dismiss()); break;
            case Settle::stopWhileShown: scope.stopAll(); break;
            case Settle::stopBeforeAsked: break;
        }
        loop.runUntilIdle();
        EXPECT_EQ(chosen, c.expected);
        EXPECT_EQ(settledCalls, 1);
        EXPECT_TRUE(question.pending()->settled());
        // Once settled, a further answer is refused even if its type and value are valid.
        EXPECT_FALSE(question.pending()->answer(kDelete));
        EXPECT_FALSE(question.pending()->dismiss());
    }
}

TEST(Question, RefusesAnAnswerOfAnotherType) {
    Question<std::size_t> question(deletePrompt(), kKeep);
    EXPECT_FALSE(question.pending()->answer(std::string("Delete")));
    // A refused type leaves the question open instead of settling it with the fallback.
    EXPECT_FALSE(question.pending()->settled());
    EXPECT_EQ(question.prompt(), deletePrompt());
}

TEST(Question, GoesAwayUnansweredWithTheFrameThatAwaitsIt) {
    ManualLoop loop;
    Question<std::size_t> question(deletePrompt(), kKeep);
    bool settled = false;
    question.pending()->onSettled([&] { settled = true; });
    std::optional<std::size_t> chosen;
    {
        TaskScope scope(loop);
        scope.spawn(storeResult(ask(question), chosen));
        loop.runUntilIdle();
    }
    // Checked before the loop is pumped: destroying the scope, and the frame with it, runs the
    // onSettled callback directly.
    EXPECT_TRUE(settled);
    loop.runUntilIdle();
    EXPECT_FALSE(chosen);
}

TEST(Question, AnAnswerWhoseResumeIsStillPostedWhenTheFrameGoesIsDropped) {
    ManualLoop loop;
    Question<std::size_t> question(deletePrompt(), kKeep);
    std::optional<std::size_t> chosen;
    {
        TaskScope scope(loop);
        scope.spawn(storeResult(ask(question), chosen));
        loop.runUntilIdle();
        // This posts the resume, but the scope ends before the loop can run it. The pump after the
        // block then has to skip the destroyed frame, so no choice is stored.
        question.pending()->answer(kDelete);
    }
    loop.runUntilIdle();
    EXPECT_FALSE(chosen);
}

}  // namespace
}  // namespace nolt
