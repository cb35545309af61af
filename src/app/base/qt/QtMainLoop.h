// The app's MainLoop on the Qt main thread. Posted jobs wait in one queue that a single posted
// event drains, so a burst of posts from a pool or a platform thread costs one wake-up of the
// event loop. The queue and the batch being run trade places and keep their capacity, so a
// post allocates nothing once the loop has run a while; timers are single-shot QTimers, Qt::PreciseTimer for precise
// ones (no drift, ms granularity) and Qt::CoarseTimer otherwise.
//
// Threads: made on the main thread, which must run a Qt event loop. post() from any thread;
// everything else from the main thread. Destroying the loop drops jobs and timers that did not
// run yet.
#pragma once

#include <unordered_map>
#include <vector>

#include "core/async/MainLoop.h"
#include "core/base/Clock.h"
#include "core/base/Mutex.h"

class QObject;
class QTimer;

namespace nolt {

class QtMainLoop final : public MainLoop {
public:
    // `clock` must outlive the loop; its monotonic reading must be the system's, as QTimer's is.
    explicit QtMainLoop(const Clock& clock);
    ~QtMainLoop() override;
    QtMainLoop(const QtMainLoop&) = delete;
    QtMainLoop& operator=(const QtMainLoop&) = delete;

    void post(Job job) override;
    TimerID after(double seconds, Precision precision, Job job) override;
    void cancel(TimerID timer) override;
    bool isCurrent() const override;
    const Clock& clock() const override { return clock_; }

private:
    struct Timer {
        QTimer* timer;
        Job job;
    };

    void drain();
    void fire(TimerID id);

    const Clock& clock_;
    QObject* context_;

    Mutex mutex_;
    std::vector<Job> jobs_ GUARDED_BY(mutex_);
    bool wakePending_ GUARDED_BY(mutex_) = false;
    // The storage of the last batch run, handed back to the queue at the next drain.
    std::vector<Job> spare_;

    std::unordered_map<TimerID, Timer> timers_;
    TimerID lastTimer_ = 0;
};

}  // namespace nolt
