#include "core/async/Awaitables.h"

namespace nolt::detail {

SleepAwaiter::~SleepAwaiter() {
    if (!wake_) return;
    // Woken by a stop, or the frame is being destroyed: the timer must not outlive the wait.
    wake_->abandon();
    wake_->loop().cancel(timer_);
}

bool SleepAwaiter::suspend(std::coroutine_handle<> waiter, const TaskContext& context) {
    if (context.stop.stop_requested()) return false;
    wake_ = std::make_shared<Wakeup>(*context.loop, waiter);
    timer_ = context.loop->after(seconds_, precision_, [wake = wake_] { wake->resume(); });
    onStop_.emplace(context.stop, WakeOnStop{wake_});
    return true;
}

}  // namespace nolt::detail
