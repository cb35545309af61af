#include "app/base/qt/QtMainLoop.h"

#include <cmath>
#include <limits>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QTimer>

#include "core/base/MutexLock.h"

namespace nolt {

namespace {

int milliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    const double rounded = std::ceil(seconds * 1000.0);
    return rounded >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(rounded);
}

// The loop's wake-up: one plain posted event, the cheapest way into the Qt event loop.
const QEvent::Type wakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class Waker final : public QObject {
public:
    explicit Waker(std::move_only_function<void()> drain) : drain_(std::move(drain)) {}

    bool event(QEvent* event) override {
        if (event->type() != wakeEvent) return QObject::event(event);
        drain_();
        return true;
    }

private:
    std::move_only_function<void()> drain_;
};

}  // namespace

QtMainLoop::QtMainLoop(const Clock& clock) : clock_(clock), context_(new Waker([this] { drain(); })) {}

QtMainLoop::~QtMainLoop() {
    // Deleting the context drops its timers and a posted wake-up with it.
    delete context_;
}

void QtMainLoop::post(Job job) {
    bool wake = false;
    {
        const MutexLock lock(mutex_);
        jobs_.push_back(std::move(job));
        wake = !std::exchange(wakePending_, true);
    }
    if (wake) QCoreApplication::postEvent(context_, new QEvent(wakeEvent));
}

void QtMainLoop::drain() {
    // Local, so a drain inside a job (a nested event loop) takes its own batch.
    std::vector<Job> ready = std::move(spare_);
    {
        const MutexLock lock(mutex_);
        ready.swap(jobs_);
        wakePending_ = false;
    }
    // Jobs posted while these run wait for the next wake-up, so other events are not starved.
    for (Job& job : ready) job();
    ready.clear();
    spare_ = std::move(ready);
}

MainLoop::TimerID QtMainLoop::after(double seconds, Precision precision, Job job) {
    const TimerID id = ++lastTimer_;
    auto* timer = new QTimer(context_);
    timer->setSingleShot(true);
    timer->setTimerType(precision == Precision::precise ? Qt::PreciseTimer : Qt::CoarseTimer);
    QObject::connect(timer, &QTimer::timeout, context_, [this, id] { fire(id); });
    timers_.emplace(id, Timer{timer, std::move(job)});
    timer->start(milliseconds(seconds));
    return id;
}

void QtMainLoop::fire(TimerID id) {
    auto found = timers_.find(id);
    if (found == timers_.end()) return;
    Job job = std::move(found->second.job);
    found->second.timer->deleteLater();
    timers_.erase(found);
    job();
}

void QtMainLoop::cancel(TimerID id) {
    auto found = timers_.find(id);
    if (found == timers_.end()) return;
    delete found->second.timer;
    timers_.erase(found);
}

bool QtMainLoop::isCurrent() const { return QThread::currentThread() == context_->thread(); }

}  // namespace nolt
