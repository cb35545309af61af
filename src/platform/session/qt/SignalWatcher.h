// Hands SIGTERM and SIGINT (or the signals of its descriptor) to a handler on the main thread:
// a socket notifier watches the SignalDescriptor made at the top of main(). The handler runs
// once per signal received, from the event loop, so it may start the ordinary quit path.
// Main thread.
#pragma once

#include <QObject>

#include <functional>

#include "platform/session/SignalDescriptor.h"

class QSocketNotifier;

namespace nolt {

class SignalWatcher final : public QObject {
    Q_OBJECT

public:
    // `descriptor` must outlive the watcher.
    SignalWatcher(SignalDescriptor& descriptor, std::function<void(int signal)> handler, QObject* parent = nullptr);

private:
    void drain();

    SignalDescriptor& signals_;
    std::function<void(int)> handler_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace nolt
