// Hands what a transfer produces on the transport's thread (lines, progress) to the task that
// awaits it on its loop, followed by the transfer's outcome. The producer push()es events (or pushAll()s several),
// or replace()s the one still waiting (progress: only the latest matters), then finish()es
// once. The task asks for ready() and awaits it, then take()s everything that came since.
//
// Any thread for push, replace and finish; ready and take from the awaiting task.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "core/async/Completion.h"
#include "core/base/MutexLock.h"

namespace nolt {

template <class Event, class Outcome>
class HTTPTransferFeed {
public:
    using EventType = Event;
    using OutcomeType = Outcome;

    struct Batch {
        std::vector<Event> events;
        // Set once the transfer has ended; no event follows it.
        std::optional<Outcome> outcome;
    };

    void push(Event event) {
        std::optional<Completion<>> waiter;
        {
            MutexLock lock(mutex_);
            pending_.events.push_back(std::move(event));
            waiter = takeWaiter();
        }
        wake(std::move(waiter));
    }

    void pushAll(std::vector<Event> events) {
        if (events.empty()) return;
        std::optional<Completion<>> waiter;
        {
            MutexLock lock(mutex_);
            for (Event& event : events) pending_.events.push_back(std::move(event));
            waiter = takeWaiter();
        }
        wake(std::move(waiter));
    }

    void replace(Event event) {
        std::optional<Completion<>> waiter;
        {
            MutexLock lock(mutex_);
            if (pending_.events.empty()) {
                pending_.events.push_back(std::move(event));
            } else {
                pending_.events.back() = std::move(event);
            }
            waiter = takeWaiter();
        }
        wake(std::move(waiter));
    }

    void finish(Outcome outcome) {
        std::optional<Completion<>> waiter;
        {
            MutexLock lock(mutex_);
            if (!pending_.outcome) pending_.outcome.emplace(std::move(outcome));
            waiter = takeWaiter();
        }
        wake(std::move(waiter));
    }

    // Completed once something can be taken (at once if something is waiting).
    Completion<> ready() {
        Completion<> completion;
        MutexLock lock(mutex_);
        if (!pending_.events.empty() || pending_.outcome) {
            completion.complete();
        } else {
            waiter_ = completion;
        }
        return completion;
    }

    Batch take() {
        MutexLock lock(mutex_);
        return std::exchange(pending_, Batch{});
    }

private:
    // Completes the waiting ready(), if any, once the lock is let go.
    static void wake(std::optional<Completion<>> waiter) {
        if (waiter) waiter->complete();
    }
    std::optional<Completion<>> takeWaiter() REQUIRES(mutex_) { return std::exchange(waiter_, std::nullopt); }

    Mutex mutex_;
    Batch pending_ GUARDED_BY(mutex_);
    std::optional<Completion<>> waiter_ GUARDED_BY(mutex_);
};

}  // namespace nolt
