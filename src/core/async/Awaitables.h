// What a task awaits besides other tasks and completions:
//   co_await sleepFor(seconds)       resumes after `seconds` on the task's loop, or early (at the
//                                     next turn of the loop) once a stop is requested;
//   co_await cancelled()             true once a stop was requested for the task;
//   co_await stopToken()             the task's stop token, to hook a std::stop_callback (abort
//                                     a transfer, kill a child process);
//   co_await currentLoop()           the loop the task runs on (a MainLoop*): for a TaskScope of
//                                     its own, whose tasks run side by side;
//   co_await runOn(pool, fn)         runs fn() on a ThreadPool or a SerialQueue and resumes on the
//                                     task's loop with its result. fn takes copies, never
//                                     references into state the loop owns; it may take the task's
//                                     std::stop_token as its one argument. An exception fn throws
//                                     is thrown again in the task. fn is destroyed on the
//                                     worker before the task resumes, so what it held (a
//                                     library's write lock, an open file) is let go by then.
// Each of them may only be awaited from a Task. If the task's frame is destroyed while it waits
// (its scope went away), the timer is cancelled and a late result is dropped.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/async/MainLoop.h"
#include "core/async/TaskContext.h"
#include "core/async/ThreadPool.h"
#include "core/async/Wakeup.h"
#include "core/base/SerialQueue.h"

namespace nolt {

namespace detail {

class SleepAwaiter {
public:
    SleepAwaiter(double seconds, MainLoop::Precision precision) : seconds_(seconds), precision_(precision) {}
    ~SleepAwaiter();
    SleepAwaiter(const SleepAwaiter&) = delete;
    SleepAwaiter& operator=(const SleepAwaiter&) = delete;

    bool await_ready() const noexcept { return false; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> waiter) {
        return suspend(waiter, waiter.promise().context());
    }
    void await_resume() const noexcept {}

private:
    struct WakeOnStop {
        std::shared_ptr<Wakeup> wake;
        void operator()() const { wake->post(); }
    };

    bool suspend(std::coroutine_handle<> waiter, const TaskContext& context);

    double seconds_;
    MainLoop::Precision precision_;
    std::shared_ptr<Wakeup> wake_;
    MainLoop::TimerID timer_ = 0;
    std::optional<std::stop_callback<WakeOnStop>> onStop_;
};

// Reads the awaiting task's context without suspending it.
template <class Read>
class ContextReader {
public:
    explicit ContextReader(Read read) : read_(std::move(read)) {}
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> waiter) {
        value_.emplace(read_(waiter.promise().context()));
        return false;
    }
    auto await_resume() { return std::move(*value_); }

private:
    Read read_;
    std::optional<std::invoke_result_t<Read&, const TaskContext&>> value_;
};

template <class Fn>
constexpr bool kTakesStopToken = std::is_invocable_v<Fn&, std::stop_token>;

template <class Fn>
struct RunResultOf {
    using type = std::invoke_result_t<Fn&>;
};
template <class Fn>
requires kTakesStopToken<Fn>
struct RunResultOf<Fn> {
    using type = std::invoke_result_t<Fn&, std::stop_token>;
};
template <class Fn>
using RunResult = typename RunResultOf<Fn>::type;

// Runs fn through `submit` (a pool's or a queue's) and resumes the task on its loop.
template <class Submit, class Fn>
class RunOnAwaiter {
public:
    using Result = RunResult<Fn>;

    RunOnAwaiter(Submit submit, Fn fn) : submit_(std::move(submit)), fn_(std::move(fn)) {}
    ~RunOnAwaiter() {
        if (state_ && state_->wake->waiting()) state_->wake->abandon();
    }
    RunOnAwaiter(const RunOnAwaiter&) = delete;
    RunOnAwaiter& operator=(const RunOnAwaiter&) = delete;

    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> waiter) {
        const TaskContext& context = waiter.promise().context();
        state_ = std::make_shared<State>(std::make_shared<Wakeup>(*context.loop, waiter));
        submit_([state = state_, fn = std::optional<Fn>(std::move(fn_)), stop = context.stop]() mutable {
            try {
                if constexpr (std::is_void_v<Result>) {
                    call(*fn, stop);
                    state->result.emplace();
                } else {
                    state->result.emplace(call(*fn, stop));
                }
            } catch (...) {
                state->error = std::current_exception();
            }
            // Not left to the pool, which drops a job only after it returned: by then the task
            // may have moved on and met what fn still held.
            fn.reset();
            state->wake->post();
        });
    }
    Result await_resume() {
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<Result>) return std::move(*state_->result);
    }

private:
    using Stored = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;
    // Shared with the job: written on the worker, read on the loop after the wake's post.
    struct State {
        explicit State(std::shared_ptr<Wakeup> w) : wake(std::move(w)) {}
        std::shared_ptr<Wakeup> wake;
        std::optional<Stored> result;
        std::exception_ptr error;
    };

    static decltype(auto) call(Fn& fn, const std::stop_token& stop) {
        if constexpr (kTakesStopToken<Fn>) {
            return fn(stop);
        } else {
            return fn();
        }
    }

    Submit submit_;
    Fn fn_;
    std::shared_ptr<State> state_;
};

}  // namespace detail

inline detail::SleepAwaiter sleepFor(double seconds, MainLoop::Precision precision = MainLoop::Precision::coarse) {
    return detail::SleepAwaiter(seconds, precision);
}

inline auto cancelled() {
    return detail::ContextReader([](const TaskContext& context) { return context.stop.stop_requested(); });
}

inline auto stopToken() {
    return detail::ContextReader([](const TaskContext& context) { return context.stop; });
}

inline auto currentLoop() {
    return detail::ContextReader([](const TaskContext& context) { return context.loop; });
}

template <class Fn>
auto runOn(ThreadPool& pool, Fn fn) {
    auto submit = [&pool](ThreadPool::Job job) { pool.submit(std::move(job)); };
    return detail::RunOnAwaiter<decltype(submit), Fn>(std::move(submit), std::move(fn));
}

template <class Fn>
auto runOn(SerialQueue& queue, Fn fn) {
    auto submit = [&queue](SerialQueue::Task job) { queue.async(std::move(job)); };
    return detail::RunOnAwaiter<decltype(submit), Fn>(std::move(submit), std::move(fn));
}

}  // namespace nolt
