// What a hook does until the subsystem it waits for is built: a callable that wraps the
// behaviour and marks it, so the composition can tell a hook still holding its stand-in from a
// wired one (NotBuiltList::hook) and list it as not built. A stand-in never fails silently where
// a person meets it: it says plainly that the feature is not in this version, or its control
// is hidden. Plain value; any thread that may call the behaviour.
#pragma once

#include <functional>
#include <utility>

namespace nolt {

template <class Signature>
class StandIn;

template <class Result, class... Arguments>
class StandIn<Result(Arguments...)> {
public:
    template <class Behaviour>
    explicit StandIn(Behaviour behaviour) : behaviour_(std::move(behaviour)) {}

    Result operator()(Arguments... arguments) const { return behaviour_(std::forward<Arguments>(arguments)...); }

    // Whether `hook` holds a stand-in (and so is not wired).
    static bool heldBy(const std::function<Result(Arguments...)>& hook) {
        return hook.template target<StandIn>() != nullptr;
    }

private:
    std::function<Result(Arguments...)> behaviour_;
};

// Sets `hook` to its stand-in doing `behaviour`.
template <class Signature, class Behaviour>
void setStandIn(std::function<Signature>& hook, Behaviour behaviour) {
    hook = StandIn<Signature>(std::move(behaviour));
}

}  // namespace nolt
