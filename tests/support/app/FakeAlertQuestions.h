// Alerts that answer at once and keep every prompt, in the order asked: each takes the next
// index of `answers`, the first button once they run out. Main thread, as the alerts it stands for.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "app/base/AlertQuestions.h"

namespace nolt {

class FakeAlertQuestions final : public AlertQuestions {
public:
    std::deque<std::size_t> answers;
    std::vector<Prompt> asked;

    Task<std::size_t> ask(Prompt prompt) override {
        asked.push_back(std::move(prompt));
        std::size_t index = 0;
        if (!answers.empty()) {
            index = answers.front();
            answers.pop_front();
        }
        co_return index;
    }
};

}  // namespace nolt
