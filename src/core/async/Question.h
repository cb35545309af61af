// A question to the person (an alert with buttons, a file panel) that a task awaits:
//
//   Question<std::size_t> question(prompt, kCancel);
//   prompts.show(question.pending());        // or: co_await promptCenter.ask(question)
//   std::size_t chosen = co_await question;
//
// The task always gets an answer: the person's, or `fallback` when the question is dismissed or
// a stop is requested for the awaiting task (even before the question is shown). The answer
// resumes the task on its loop (posted). Awaiting an already settled question returns its
// answer at once. A copyable handle to one shared state.
//
// Threads: the loop's thread only.
#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <stop_token>

#include "core/async/PendingQuestion.h"
#include "core/async/TaskContext.h"
#include "core/async/Wakeup.h"

namespace nolt {

template <class T>
class QuestionState final : public PendingQuestion {
public:
    QuestionState(Prompt prompt, T fallback) : PendingQuestion(std::move(prompt)), fallback_(std::move(fallback)) {}

    bool settle(T value) {
        if (settled()) return false;
        answer_.emplace(std::move(value));
        markSettled();
        if (waiter_) waiter_->post();
        return true;
    }
    bool dismiss() override { return settle(fallback_); }

    const std::optional<T>& answer() const { return answer_; }
    const T& fallback() const { return fallback_; }

    // The awaiting task's side: it waits, and it leaves (resumed or destroyed).
    void wait(std::shared_ptr<Wakeup> waiter) { waiter_ = std::move(waiter); }
    void abandon() {
        if (waiter_) waiter_->abandon();
        waiter_.reset();
        dismiss();
    }

private:
    T fallback_;
    std::optional<T> answer_;
    std::shared_ptr<Wakeup> waiter_;
};

template <class T>
class Question {
public:
    Question(Prompt prompt, T fallback)
        : state_(std::make_shared<QuestionState<T>>(std::move(prompt), std::move(fallback))) {}

    const Prompt& prompt() const { return state_->prompt(); }
    // The handle the prompt center queues and its face answers.
    std::shared_ptr<PendingQuestion> pending() const { return state_; }

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<QuestionState<T>> state) : state_(std::move(state)) {}
        ~Awaiter() {
            // No wake may resume a frame that is going away; unsettled, the question goes too.
            if (suspended_) state_->abandon();
        }
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;

        bool await_ready() const noexcept { return state_->settled(); }
        template <class Promise>
        bool await_suspend(std::coroutine_handle<Promise> waiter) {
            const TaskContext& context = waiter.promise().context();
            if (context.stop.stop_requested()) {
                state_->dismiss();
                return false;
            }
            auto wake = std::make_shared<Wakeup>(*context.loop, waiter);
            state_->wait(wake);
            suspended_ = true;
            // A stop may come from any thread: the fallback is given on the loop.
            onStop_.emplace(context.stop, DismissOnStop{wake, state_});
            return true;
        }
        T await_resume() { return *state_->answer(); }

    private:
        struct DismissOnStop {
            std::shared_ptr<Wakeup> wake;
            std::weak_ptr<QuestionState<T>> state;
            void operator()() const {
                wake->loop().post([state = state] {
                    if (auto alive = state.lock()) alive->dismiss();
                });
            }
        };

        std::shared_ptr<QuestionState<T>> state_;
        bool suspended_ = false;
        std::optional<std::stop_callback<DismissOnStop>> onStop_;
    };
    Awaiter operator co_await() const { return Awaiter(state_); }

private:
    std::shared_ptr<QuestionState<T>> state_;
};

}  // namespace nolt
