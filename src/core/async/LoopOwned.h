// A shared object that must be destroyed on its loop's thread (its destructor cancels the
// loop's timers, or it owns what only that thread may end), while worker jobs hold references
// to it and may hold the last one. ownedByLoop() wraps it: the handle's last reference may go
// on any thread, and the object then goes on the loop's thread: at once when that is where
// the last reference went, else in a job posted to the loop.
//
// Threads: the handle from any thread; the loop must outlive the object.
#pragma once

#include <memory>
#include <utility>

#include "core/async/MainLoop.h"

namespace nolt {

template <class T>
std::shared_ptr<T> ownedByLoop(MainLoop& loop, std::shared_ptr<T> object) {
    T* shared = object.get();
    auto held = std::make_shared<std::shared_ptr<T>>(std::move(object));
    return std::shared_ptr<T>(shared, [&loop, held](T*) {
        std::shared_ptr<T> last = std::move(*held);
        if (!loop.isCurrent()) loop.post([last = std::move(last)] {});
    });
}

}  // namespace nolt
