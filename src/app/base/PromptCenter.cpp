/*
 * Keeps the open questions in a queue whose front is the one published in current_: show()
 * appends, and settled(), called back by a question, removes it and publishes the next front if
 * the shown one left.
 */
#include "app/base/PromptCenter.h"

#include <algorithm>

namespace nolt {

PromptCenter::~PromptCenter() {
    std::deque<std::shared_ptr<PendingQuestion>> left = std::move(queue_);
    for (const std::shared_ptr<PendingQuestion>& question : left) {
        // The callback captures this center, so it is cleared before dismiss(); otherwise
        // settled() would run during destruction.
        question->onSettled(nullptr);
        question->dismiss();
    }
}

Task<std::size_t> PromptCenter::ask(Prompt prompt) {
    // Three buttons give fallback 2; no buttons give 0.
    const std::size_t fallback = prompt.buttons.empty() ? 0 : prompt.buttons.size() - 1;
    const std::size_t answer = co_await ask(Question<std::size_t>(std::move(prompt), fallback));
    co_return answer;
}

void PromptCenter::show(std::shared_ptr<PendingQuestion> question) {
    if (!question || question->settled()) return;
    // The raw pointer serves only to find the question in the queue, and the callback does not
    // keep the question alive.
    question->onSettled([this, raw = question.get()] { settled(raw); });
    queue_.push_back(std::move(question));
    if (queue_.size() == 1) current_.set(queue_.front());
}

void PromptCenter::settled(const PendingQuestion* question) {
    auto found =
        std::find_if(queue_.begin(), queue_.end(), [&](const auto& queued) { return queued.get() == question; });
    if (found == queue_.end()) return;
    // Kept alive until current_ lets go of it: the face may still be reading it.
    std::shared_ptr<PendingQuestion> leaving = *found;
    bool wasShown = found == queue_.begin();
    queue_.erase(found);
    if (wasShown) current_.set(queue_.empty() ? nullptr : queue_.front());
}

}  // namespace nolt
