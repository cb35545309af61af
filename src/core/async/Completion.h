// A value that another thread produces once: a libcurl transfer's end, a D-Bus reply, a
// libpulse callback. The producer calls complete(); the task that awaits it resumes on its own
// loop with the value (posted, even when complete() is called on the loop's thread, so a
// producer is never re-entered by the task). The first complete() wins; later ones are ignored.
//
// A Completion is a copyable handle to one shared state: hand one copy to the producer and
// await another. One task awaits it, once; the value is moved out to that task. If the waiting
// task's frame is destroyed first, the value is simply dropped. A stop does not wake the
// waiter: the producer hooks the task's stop token (stopToken()) to finish early, and
// completes with whatever that outcome is.
//
// Threads: complete() and completed() from any thread; co_await on the loop's thread.
#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include "core/async/TaskContext.h"
#include "core/async/Wakeup.h"
#include "core/base/MutexLock.h"

namespace nolt {

template <class T = void>
class Completion {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State {
        Mutex mutex;
        std::optional<Stored> value GUARDED_BY(mutex);
        std::shared_ptr<Wakeup> waiter GUARDED_BY(mutex);
    };

public:
    Completion() : state_(std::make_shared<State>()) {}

    // Stores the value and wakes the waiting task; false when it was completed already.
    template <class... Value>
    requires(std::is_void_v<T> ? sizeof...(Value) == 0 : sizeof...(Value) == 1) bool complete(Value&&... value) const {
        std::shared_ptr<Wakeup> waiter;
        {
            MutexLock lock(state_->mutex);
            if (state_->value) return false;
            state_->value.emplace(std::forward<Value>(value)...);
            waiter = state_->waiter;
        }
        if (waiter) waiter->post();
        return true;
    }

    bool completed() const {
        MutexLock lock(state_->mutex);
        return state_->value.has_value();
    }

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
        ~Awaiter() {
            MutexLock lock(state_->mutex);
            if (state_->waiter) state_->waiter->abandon();
            state_->waiter.reset();
        }
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;

        bool await_ready() const noexcept { return false; }
        template <class Promise>
        bool await_suspend(std::coroutine_handle<Promise> waiter) {
            const TaskContext& context = waiter.promise().context();
            MutexLock lock(state_->mutex);
            if (state_->value) return false;
            state_->waiter = std::make_shared<Wakeup>(*context.loop, waiter);
            return true;
        }
        T await_resume() {
            MutexLock lock(state_->mutex);
            if constexpr (!std::is_void_v<T>) return std::move(*state_->value);
        }

    private:
        std::shared_ptr<State> state_;
    };
    Awaiter operator co_await() const { return Awaiter(state_); }

private:
    std::shared_ptr<State> state_;
};

}  // namespace nolt
