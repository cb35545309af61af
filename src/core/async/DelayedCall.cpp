/*
 * Keeps at most one loop timer, whose nonzero id doubles as the pending flag, and sends both the
 * timer and flush() through run().
 */
#include "core/async/DelayedCall.h"

#include <cassert>
#include <utility>

namespace nolt {

DelayedCall::DelayedCall(MainLoop& loop, double seconds, Restart restart, std::move_only_function<void()> action,
                         MainLoop::Precision precision)
    : loop_(loop), seconds_(seconds), restart_(restart), action_(std::move(action)), precision_(precision) {}

DelayedCall::~DelayedCall() { cancel(); }

void DelayedCall::request() {
    assert(loop_.isCurrent());
    if (pending()) {
        if (restart_ == Restart::never) return;
        loop_.cancel(timer_);
    }
    timer_ = loop_.after(seconds_, precision_, [this] { run(); });
}

void DelayedCall::flush() {
    if (!pending()) return;
    loop_.cancel(timer_);
    run();
}

void DelayedCall::cancel() {
    if (pending()) loop_.cancel(std::exchange(timer_, 0));
}

void DelayedCall::run() {
    // Cleared first, so a request() made inside the action finds nothing pending and its new timer
    // id is not overwritten.
    timer_ = 0;
    action_();
}

}  // namespace nolt
