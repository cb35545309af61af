// A question as the prompt center and its face see it, whatever its answer type: what it
// shows, and how it is settled. A question settles once: by an answer, by dismissal (the
// fallback), by a stop of the task that awaits it (the fallback), or because that task's frame
// went away. Whoever settles it first wins; the settled hook then tells the center, so it
// moves on to the next question.
//
// Threads: the loop's thread only.
#pragma once

#include <functional>
#include <utility>

#include "core/async/Prompt.h"

namespace nolt {

template <class T>
class QuestionState;

class PendingQuestion {
public:
    virtual ~PendingQuestion() = default;
    PendingQuestion(const PendingQuestion&) = delete;
    PendingQuestion& operator=(const PendingQuestion&) = delete;

    const Prompt& prompt() const { return prompt_; }
    bool settled() const { return settled_; }

    // Answers with `value`; false when the question was settled already or takes another type.
    template <class T>
    bool answer(T value) {
        auto* typed = dynamic_cast<QuestionState<T>*>(this);
        return typed && typed->settle(std::move(value));
    }
    // Answers the fallback: the person closed the question without choosing.
    virtual bool dismiss() = 0;

    // Called once, when the question settles (the prompt center's hook).
    void onSettled(std::function<void()> hook) { onSettled_ = std::move(hook); }

protected:
    explicit PendingQuestion(Prompt prompt) : prompt_(std::move(prompt)) {}
    // Marks the question settled and runs the hook; false when it was settled already.
    bool markSettled() {
        if (settled_) return false;
        settled_ = true;
        if (auto hook = std::exchange(onSettled_, nullptr)) hook();
        return true;
    }

private:
    Prompt prompt_;
    bool settled_ = false;
    std::function<void()> onSettled_;
};

}  // namespace nolt
