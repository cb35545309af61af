/*
 * Keeps each started task in a list node that holds its stop source, context and frame, from
 * adopt() until finish() or the destructor. The frame and the posted start point into that node,
 * which std::list never moves.
 */
#include "core/async/TaskScope.h"

#include <cassert>

namespace nolt {

TaskScope::TaskScope(MainLoop& loop) : loop_(loop), alive_(std::make_shared<TaskScope*>(this)) {}

TaskScope::~TaskScope() {
    // Set first, so a task spawned while frames are being destroyed is ignored and the loop below
    // ends.
    destroying_ = true;
    for (Root& root : roots_) root.stop.request_stop();
    while (!roots_.empty()) {
        Root& root = roots_.front();
        if (root.frame) std::exchange(root.frame, nullptr).destroy();
        roots_.pop_front();
    }
}

void TaskScope::spawn(Task<void> task) {
    assert(loop_.isCurrent());
    if (!task || destroying_) return;
    Root& root = roots_.emplace_back();
    adopt(root, std::move(task));
}

void TaskScope::start(std::move_only_function<Task<void>()> makeTask) {
    assert(loop_.isCurrent());
    if (destroying_) return;
    Root& root = roots_.emplace_back();
    root.makeTask = std::move(makeTask);
    // Called from its place in the node, so the captures the coroutine refers to stay put.
    Task<void> task = root.makeTask();
    if (!task) {
        roots_.pop_back();
        return;
    }
    adopt(root, std::move(task));
}

void TaskScope::adopt(Root& root, Task<void> task) {
    root.scope = this;
    root.self = std::prev(roots_.end());
    root.context = TaskContext{&loop_, root.stop.get_token()};
    Task<void>::Handle frame = task.release();
    frame.promise().context_ = &root.context;
    frame.promise().root_ = &root;
    root.frame = frame;
    loop_.post([alive = std::weak_ptr(alive_), &root] {
        if (alive.lock()) root.frame.resume();
    });
}

void TaskScope::finish(std::list<Root>::iterator root) noexcept {
    std::exchange(root->frame, nullptr).destroy();
    // Erased after the frame, whose locals may still use the captures in makeTask as they are
    // destroyed.
    roots_.erase(root);
}

void TaskScope::stopAll() {
    assert(loop_.isCurrent());
    for (Root& root : roots_) root.stop.request_stop();
}

}  // namespace nolt
