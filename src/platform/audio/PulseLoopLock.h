// Holds libpulse's threaded main loop lock for a scope, unless the caller already runs on the
// loop's own thread (where the lock is held and may not be taken again). Also waits for an
// operation to finish: the callbacks signal the loop, so the wait sleeps instead of polling.
#pragma once

#include <pulse/thread-mainloop.h>
#include <pulse/operation.h>

namespace nolt {

class PulseLoopLock {
public:
    explicit PulseLoopLock(pa_threaded_mainloop* loop) : loop_(loop), taken_(!pa_threaded_mainloop_in_thread(loop)) {
        if (taken_) pa_threaded_mainloop_lock(loop_);
    }
    ~PulseLoopLock() {
        if (taken_) pa_threaded_mainloop_unlock(loop_);
    }
    PulseLoopLock(const PulseLoopLock&) = delete;
    PulseLoopLock& operator=(const PulseLoopLock&) = delete;

    // Sleeps until the next pa_threaded_mainloop_signal. Only off the loop's thread.
    void wait() { pa_threaded_mainloop_wait(loop_); }

    // Waits until `operation` is no longer running, then releases it. Only off the loop's thread.
    void finish(pa_operation* operation) {
        if (!operation) return;
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) wait();
        pa_operation_unref(operation);
    }

private:
    pa_threaded_mainloop* loop_;
    bool taken_;
};

}  // namespace nolt
