// The link between a suspended task and whatever will wake it: a timer, a stop, a result from
// another thread. Whoever wakes it first resumes the task on its loop; later wakes, and wakes
// after the frame was destroyed (abandon()), do nothing. Held by shared_ptr, so a wake that
// arrives late from another thread finds the link alive and simply drops.
//
// Threads: post() from any thread; resume() and abandon() only on the loop's thread.
#pragma once

#include <coroutine>
#include <memory>
#include <utility>

#include "core/async/MainLoop.h"

namespace nolt {

class Wakeup : public std::enable_shared_from_this<Wakeup> {
public:
    Wakeup(MainLoop& loop, std::coroutine_handle<> waiter) : loop_(loop), waiter_(waiter) {}

    MainLoop& loop() const { return loop_; }

    // Resumes the task later, from the loop, unless it was woken or abandoned by then.
    void post() {
        loop_.post([self = shared_from_this()] { self->resume(); });
    }
    // Resumes the task now unless it was woken or abandoned already.
    void resume() {
        if (std::coroutine_handle<> waiter = std::exchange(waiter_, nullptr)) waiter.resume();
    }
    // The frame is going away: no wake may resume it.
    void abandon() { waiter_ = nullptr; }
    bool waiting() const { return static_cast<bool>(waiter_); }

private:
    MainLoop& loop_;
    std::coroutine_handle<> waiter_;
};

}  // namespace nolt
