// The reply to a D-Bus call, awaited by a task: replyTo(bus, message, context, timeout) sends
// `message` and gives the reply or the error message (a timeout gives NoReply), on the
// awaiting task's loop. The call's watcher belongs to `context`, which must outlive the wait.
//
// Threads: the main thread (the context's).
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>

#include "core/async/Completion.h"
#include "core/async/Task.h"

namespace nolt {

inline Task<QDBusMessage> replyTo(QDBusConnection bus, QDBusMessage message, QObject* context, int timeoutMs = -1) {
    Completion<QDBusMessage> answered;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [answered](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        answered.complete(done->reply());
    });
    QDBusMessage reply = co_await answered;
    co_return reply;
}

}  // namespace nolt
