// Starts tasks and owns them while they run: the only way plain code starts a task. A scope
// belongs to the object whose member coroutines it runs and is declared after everything those
// coroutines use, so it goes first: destroying the scope requests a stop on every task, then
// destroys every suspended frame without resuming it. A task therefore never resumes after
// its owner is gone, and `this` stays valid inside it without weak pointers.
//
// Each spawned task gets its own stop source; stopAll() requests a stop on all of them, and
// the tasks see it at their next cancelled() check or sleep. A finished task's frame is freed
// at once.
//
// Threads: the loop's thread only.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <stop_token>

#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskContext.h"

namespace nolt {

class TaskScope {
public:
    explicit TaskScope(MainLoop& loop);
    // Requests a stop on every task, then destroys their frames without resuming them.
    ~TaskScope();
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

    // Starts `task` on the loop: posted, so it begins after the caller returns to the loop.
    void spawn(Task<void> task);
    // Starts the task that `makeTask()` returns, keeping `makeTask` alive as long as the task
    // runs: so a lambda coroutine may use its captures (a lambda called in place would be
    // destroyed at the end of the statement, leaving its task to read freed captures).
    template <class MakeTask>
    requires std::same_as<std::invoke_result_t<MakeTask&>, Task<void>>
    void spawn(MakeTask makeTask) { start(std::move_only_function<Task<void>()>(std::move(makeTask))); }

    // Requests a stop on every task running now (not on tasks spawned later).
    void stopAll();
    bool empty() const { return roots_.empty(); }
    std::size_t size() const { return roots_.size(); }
    MainLoop& loop() const { return loop_; }

private:
    struct Root final : detail::TaskRoot {
        TaskScope* scope = nullptr;
        std::list<Root>::iterator self;
        std::stop_source stop;
        TaskContext context;
        std::move_only_function<Task<void>()> makeTask;
        std::coroutine_handle<> frame;
        void rootFinished() noexcept override { scope->finish(self); }
    };

    void start(std::move_only_function<Task<void>()> makeTask);
    void adopt(Root& root, Task<void> task);
    void finish(std::list<Root>::iterator root) noexcept;

    MainLoop& loop_;
    std::list<Root> roots_;
    bool destroying_ = false;
    // Posted starts hold it weakly: a start that comes after the scope is gone does nothing.
    std::shared_ptr<TaskScope*> alive_;
};

}  // namespace nolt
