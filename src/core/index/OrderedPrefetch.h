// Reads meetings ahead of a long database write on a thread of its own, so that reading and
// decoding the meeting files (and whatever else the read function makes of them) overlaps the
// writing instead of adding to it. Items come back in index order, and at most `depth` of them
// wait at any time, so a large library is still never held in memory at once.
//
// One consumer thread calls next(); the read function runs on the prefetch thread and must be
// safe to call there. Destruction stops the reading (after the item being read) and joins the
// thread, so an aborted write may drop it at any point. Not copyable or movable.
#pragma once

#include "core/base/ConditionVariable.h"
#include "core/base/Mutex.h"
#include "core/base/MutexLock.h"
#include "core/base/ThreadStart.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <thread>
#include <utility>

namespace nolt {

template <class Item>
class OrderedPrefetch {
public:
    // The item at a position of the caller's list.
    using Read = std::function<Item(std::size_t index)>;

    OrderedPrefetch(std::size_t count, Read read, std::size_t depth = 8)
        : count_(count), depth_(depth < 1 ? 1 : depth), read_(std::move(read)), thread_([this](std::stop_token stop) {
              ThreadStart::run();
              run(std::move(stop));
          }) {}
    OrderedPrefetch(const OrderedPrefetch&) = delete;
    OrderedPrefetch& operator=(const OrderedPrefetch&) = delete;
    ~OrderedPrefetch() {
        thread_.request_stop();
        thread_.join();
    }

    // The next position's item, waiting for it when it is not read yet. Called at most
    // `count` times.
    Item next() {
        MutexLock lock(mutex_);
        while (ready_.empty()) {
            changed_.wait(lock);
        }
        Item item = std::move(ready_.front());
        ready_.pop_front();
        lock.unlock();
        changed_.notify_all();
        return item;
    }

private:
    void run(std::stop_token stop) {
        // A stop wakes the wait below; taking the lock first means it cannot slip in between
        // the wait's check and its sleep.
        std::stop_callback wake(stop, [this] {
            MutexLock lock(mutex_);
            changed_.notify_all();
        });
        for (std::size_t index = 0; index < count_; ++index) {
            {
                MutexLock lock(mutex_);
                while (ready_.size() >= depth_ && !stop.stop_requested()) {
                    changed_.wait(lock);
                }
                if (ready_.size() >= depth_) {
                    return;
                }
            }
            Item item = read_(index);
            {
                MutexLock lock(mutex_);
                ready_.push_back(std::move(item));
            }
            changed_.notify_all();
        }
    }

    const std::size_t count_;
    const std::size_t depth_;
    Read read_;
    Mutex mutex_;
    ConditionVariable changed_;
    std::deque<Item> ready_ GUARDED_BY(mutex_);
    // Declared last: it starts reading once every other member exists.
    std::jthread thread_;
};

}  // namespace nolt
