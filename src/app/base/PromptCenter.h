// The questions the app asks the person (alerts, file panels), shown one at a time in the
// order asked. A task asks and waits: `std::size_t chosen = co_await prompts.ask(question);`.
// current() is the question on screen (null when none): the prompt face shows it and answers
// or dismisses it; when it settles, by the person or by a stop of the task that asked, the next
// one comes up. Questions settled while still queued (their task stopped) are dropped unseen.
// Destroying the center dismisses what is left, so every asking task gets its fallback. It
// answers the parts' alerts (AlertQuestions) the same way.
//
// Threads: the main thread.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "app/base/AlertQuestions.h"
#include "app/base/Published.h"
#include "core/async/PendingQuestion.h"
#include "core/async/Question.h"
#include "core/async/Task.h"

namespace nolt {

class PromptCenter final : public AlertQuestions {
public:
    PromptCenter() = default;
    ~PromptCenter();
    PromptCenter(const PromptCenter&) = delete;
    PromptCenter& operator=(const PromptCenter&) = delete;

    // Queues `question` and waits for its answer (or fallback).
    template <class T>
    Task<T> ask(Question<T> question) {
        show(question.pending());
        T answer = co_await question;
        co_return answer;
    }
    // An alert whose fallback is its last button.
    Task<std::size_t> ask(Prompt prompt) override;
    // Queues a question that its task awaits itself; a settled one is ignored.
    void show(std::shared_ptr<PendingQuestion> question);

    const Published<std::shared_ptr<PendingQuestion>>& current() const { return current_; }
    // Questions waiting behind the current one.
    std::size_t waiting() const { return queue_.empty() ? 0 : queue_.size() - 1; }

private:
    void settled(const PendingQuestion* question);

    std::deque<std::shared_ptr<PendingQuestion>> queue_;
    Published<std::shared_ptr<PendingQuestion>> current_;
};

}  // namespace nolt
