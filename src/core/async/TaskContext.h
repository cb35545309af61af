// What every frame of one running task shares: the loop it runs on and its stop token. A task
// started by a TaskScope gets a context of its own; a task it awaits runs in the same one, so
// nested tasks inherit the loop and the stop. Awaitables read it from the awaiting frame.
#pragma once

#include <stop_token>

namespace nolt {

class MainLoop;

struct TaskContext {
    MainLoop* loop = nullptr;
    std::stop_token stop;
};

}  // namespace nolt
