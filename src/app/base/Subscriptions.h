// The subscriptions an object holds (a facade's to the published state it shows), ended
// together when it goes: declare it last, so it ends before the members the observers use.
//
// Threads: the main thread.
#pragma once

#include <vector>

#include "app/base/Subscription.h"

namespace nolt {

class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(Subscriptions&&) = default;
    Subscriptions& operator=(Subscriptions&&) = default;
    ~Subscriptions() { clear(); }

    void add(Subscription subscription) { held_.push_back(std::move(subscription)); }
    Subscriptions& operator+=(Subscription subscription) {
        add(std::move(subscription));
        return *this;
    }
    // Ends every subscription, the latest first.
    void clear() {
        while (!held_.empty()) held_.pop_back();
    }
    std::size_t size() const { return held_.size(); }

private:
    std::vector<Subscription> held_;
};

}  // namespace nolt
