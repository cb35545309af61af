// A piece of state that others watch: the app's plain models publish their state this way and
// the Qt facades turn each change into a NOTIFY signal. set() tells every observer at once,
// synchronously, and only when the value really changed (by ==); modify() changes a large value
// in place, without the copy and the comparison, and tells them when its change says it
// changed something. Observers take no argument or the new value. An observer may end its own or another subscription,
// or subscribe another one, while being told: observers added during a notification hear from the next change on. An
// observer that sets the value again causes a nested notification with the newer value.
//
// Threads: the main thread only.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/base/Subscription.h"

namespace nolt {

template <class T>
class Published {
public:
    Published() requires std::default_initializable<T>
    = default;
    explicit Published(T initial) : value_(std::move(initial)) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& get() const { return value_; }

    // Stores `value` and tells the observers, unless it equals the current value; true when it
    // changed.
    bool set(T value) {
        if (value == value_) return false;
        value_ = std::move(value);
        tell();
        return true;
    }

    // Calls `change` with the value to change it in place and tells the observers when it
    // returns true (it changed the value); returns that.
    template <class Change>
    requires std::is_invocable_r_v<bool, Change&, T&>
    bool modify(Change change) {
        if (!change(value_)) return false;
        tell();
        return true;
    }

    template <class OnChange>
    requires std::invocable<OnChange&> || std::invocable<OnChange&, const T&>
    [[nodiscard]] Subscription observe(OnChange onChange) const {
        auto observer = std::make_shared<Observer>();
        if constexpr (std::invocable<OnChange&, const T&>) {
            observer->call = std::move(onChange);
        } else {
            observer->call = [onChange = std::move(onChange)](const T&) mutable { onChange(); };
        }
        observers_->list.push_back(observer);
        return Subscription([list = std::weak_ptr(observers_), observer = std::weak_ptr(observer)] {
            auto alive = list.lock();
            auto ending = observer.lock();
            if (!alive || !ending) return;
            ending->active = false;
            std::erase(alive->list, ending);
        });
    }

    std::size_t observerCount() const { return observers_->list.size(); }

private:
    void tell() {
        // A copy of the list: observers may come and go while they are told.
        std::vector<std::shared_ptr<Observer>> told = observers_->list;
        for (const std::shared_ptr<Observer>& observer : told) {
            if (observer->active) observer->call(value_);
        }
    }

    struct Observer {
        std::move_only_function<void(const T&)> call;
        bool active = true;
    };
    struct Observers {
        std::vector<std::shared_ptr<Observer>> list;
    };

    T value_{};
    std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
};

}  // namespace nolt
