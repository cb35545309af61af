// A lazily started coroutine that produces a T: the shape of every operation that waits
// (for a timer, a background job, another thread's result, the person's answer).
//
// A task does nothing until it is started: by a TaskScope (TaskScope::spawn, the only way to
// start a task from plain code) or by being awaited from another task. `co_await task` runs it
// at once on the awaiting task's loop, in the awaiting task's context (same stop token), and
// hands back its value; the awaiting task resumes when it finishes. A Task owns its frame:
// destroying a Task destroys the frame, suspended or not, without resuming it.
//
// No exception leaves a task: one that escapes is a bug, written to standard error with what
// it says, and the process terminates.
//
// Threads: a task runs on its loop's thread only. Move-only.
#pragma once

#include <cassert>
#include <coroutine>
#include <expected>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/async/TaskContext.h"

namespace nolt {

namespace detail {

// Reports the exception being handled as a bug and terminates.
[[noreturn]] void terminateOnEscapedException() noexcept;

// Told when the outermost frame of a started task finishes, so that its owner destroys it.
class TaskRoot {
public:
    virtual void rootFinished() noexcept = 0;

protected:
    ~TaskRoot() = default;
};

class TaskPromiseBase {
public:
    TaskContext& context() const {
        assert(context_ && "the task was not started by a TaskScope or another task");
        return *context_;
    }

    std::suspend_always initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) const noexcept {
            TaskPromiseBase& promise = frame.promise();
            if (promise.start_ == Start::insideAwaiter) {
                // Finished without ever suspending: back into the awaiter, which goes on at once.
                promise.start_ = Start::finishedInsideAwaiter;
                return std::noop_coroutine();
            }
            if (promise.continuation_) return promise.continuation_;
            // The frame is destroyed here, so nothing of it may be touched afterwards.
            if (promise.root_) promise.root_->rootFinished();
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }

    void unhandled_exception() const noexcept { terminateOnEscapedException(); }

    // How an awaited task was started. It runs inside its awaiter's await_suspend until it first
    // suspends; if it finishes before that, the awaiting task goes on without being resumed from
    // the child. g++ does not make the resumption of a continuation a tail call at -O0, so
    // resuming the awaiting task from every child that finishes at once would grow the stack by
    // a frame per child, and a loop over many such children would overflow it.
    enum class Start : unsigned char { byScope, insideAwaiter, finishedInsideAwaiter, suspended };

    // Set by whoever starts the frame.
    Start start_ = Start::byScope;
    TaskContext* context_ = nullptr;
    std::coroutine_handle<> continuation_;
    TaskRoot* root_ = nullptr;
};

template <class T>
class TaskPromise : public TaskPromiseBase {
public:
    void return_value(T value) { value_.emplace(std::move(value)); }
    T take() { return std::move(*value_); }

private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
public:
    void return_void() const noexcept {}
    void take() const noexcept {}
};

template <class T>
inline constexpr bool isExpected = false;
template <class T, class E>
inline constexpr bool isExpected<std::expected<T, E>> = true;

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::TaskPromise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            destroy();
            frame_ = std::exchange(other.frame_, nullptr);
        }
        return *this;
    }
    ~Task() { destroy(); }

    explicit operator bool() const { return static_cast<bool>(frame_); }

    class Awaiter {
    public:
        explicit Awaiter(Handle child) : child_(child) {}
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        bool await_suspend(std::coroutine_handle<Promise> parent) noexcept {
            static_assert(std::is_base_of_v<detail::TaskPromiseBase, Promise>, "only a Task may await a Task");
            assert(child_ && !child_.done() && "a task is awaited once");
            auto& promise = child_.promise();
            promise.context_ = &parent.promise().context();
            promise.continuation_ = parent;
            promise.start_ = detail::TaskPromiseBase::Start::insideAwaiter;
            child_.resume();
            if (promise.start_ == detail::TaskPromiseBase::Start::finishedInsideAwaiter) return false;
            promise.start_ = detail::TaskPromiseBase::Start::suspended;
            return true;
        }
        // An awaited failure that is dropped is a bug: clang warns where g++ 12 stays silent.
        [[nodiscard]] T await_resume() requires detail::isExpected<T> { return child_.promise().take(); }
        T await_resume() requires(!detail::isExpected<T>) { return child_.promise().take(); }

    private:
        Handle child_;
    };
    Awaiter operator co_await() & noexcept { return Awaiter(frame_); }
    Awaiter operator co_await() && noexcept { return Awaiter(frame_); }

    // Hands the frame over to the caller, who destroys it (TaskScope).
    Handle release() noexcept { return std::exchange(frame_, nullptr); }

private:
    explicit Task(Handle frame) : frame_(frame) {}
    void destroy() {
        if (frame_) std::exchange(frame_, nullptr).destroy();
    }

    Handle frame_;
};

}  // namespace nolt
