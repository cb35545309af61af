// Asking the person with an alert: the parts that confirm or report with buttons ask through
// this, and the prompt center answers it in the running app. ask() gives the index of the
// button chosen, or the last button's (Cancel, or the only OK) when the alert is dismissed or
// the asking task is stopped.
//
// Threads: the main thread.
#pragma once

#include <cstddef>

#include "core/async/Prompt.h"
#include "core/async/Task.h"

namespace nolt {

class AlertQuestions {
public:
    virtual ~AlertQuestions() = default;

    virtual Task<std::size_t> ask(Prompt prompt) = 0;
};

}  // namespace nolt
