// Runs one task to its end on a ManualLoop while Qt's event loop on this thread delivers what
// the task waits for (D-Bus replies, media events): for tests of the Qt platform layers. The
// real-time limit only guards against a hang; a task not done by then fails the test with an
// exception, which also destroys its frame.
#pragma once

#include <optional>
#include <stdexcept>
#include <utility>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "support/FinishTask.h"

namespace nolt::test {

// Lets Qt and `loop` run until `done` holds or `patience` seconds of real time pass.
template <class Done>
bool pumpUntil(ManualLoop& loop, Done done, double patience = kServicePatience) {
    QDeadlineTimer deadline(static_cast<qint64>(patience * 1000));
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        loop.runUntil(done, 0.005);
    }
    return done();
}

template <class T>
T finishQtTask(ManualLoop& loop, Task<T> task, double patience = kServicePatience) {
    std::optional<T> result;
    TaskScope scope(loop);
    scope.spawn(storeResult(std::move(task), result));
    if (!pumpUntil(
            loop, [&] { return result.has_value(); }, patience)) {
        throw std::runtime_error("the task did not finish in time");
    }
    return std::move(*result);
}

}  // namespace nolt::test
