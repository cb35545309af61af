// A registration with something that notifies (a Published value, a list): it lasts until the
// Subscription is destroyed or reset, so an observer cannot outlive the object it calls into.
// Ending a subscription after its source is gone is harmless.
//
// Threads: the thread of its source (the main thread). Movable, not copyable.
#pragma once

#include <functional>
#include <utility>

namespace nolt {

class Subscription {
public:
    Subscription() = default;
    // `end` undoes the registration; called once, at the latest on destruction.
    explicit Subscription(std::move_only_function<void()> end) : end_(std::move(end)) {}
    Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            end_ = std::exchange(other.end_, nullptr);
        }
        return *this;
    }
    ~Subscription() { reset(); }

    // Ends the subscription now.
    void reset() {
        if (auto end = std::exchange(end_, nullptr)) end();
    }
    bool active() const { return static_cast<bool>(end_); }

private:
    std::move_only_function<void()> end_;
};

}  // namespace nolt
