/*
 * Submitters push tasks under the mutex and wake the single worker, which takes them from the
 * front until the queue is stopping and empty.
 */
#include "core/base/SerialQueue.h"

#include "core/base/ThreadName.h"
#include "core/base/ThreadPriority.h"
#include "core/base/ThreadStart.h"

namespace nolt {

// worker_ is the last member declared, so its thread starts only after the label, mutex and deque
// it uses exist.
SerialQueue::SerialQueue(std::string label, Priority priority)
    : label_(std::move(label)), worker_([this, priority] { run(priority); }) {}

SerialQueue::~SerialQueue() {
    {
        MutexLock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void SerialQueue::async(Task task) {
    {
        MutexLock lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void SerialQueue::run(Priority priority) {
    ThreadStart::run();
    nameCurrentThread(label_);
    if (priority == Priority::utility) lowerCurrentThreadToBackground();
    MutexLock lock(mutex_);
    while (true) {
        while (!stopping_ && tasks_.empty()) wake_.wait(lock);
        if (tasks_.empty()) return;  // stopping, and everything queued has run
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        // Tasks run without the lock, so that a task can call async() on its own queue without
        // deadlock.
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace nolt
