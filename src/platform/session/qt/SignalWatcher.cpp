/*
 * Wakes on a readable signal descriptor and hands over what is pending; with a closed descriptor
 * it stays idle.
 */
#include "platform/session/qt/SignalWatcher.h"

#include <QSocketNotifier>

namespace nolt {

SignalWatcher::SignalWatcher(SignalDescriptor& descriptor, std::function<void(int)> handler, QObject* parent)
    : QObject(parent), signals_(descriptor), handler_(std::move(handler)) {
    if (!signals_.isOpen()) return;
    notifier_ = new QSocketNotifier(signals_.descriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalWatcher::drain);
}

void SignalWatcher::drain() {
    // One activation can stand for several signals, so it reads until none is left.
    for (std::optional<int> signal = signals_.next(); signal; signal = signals_.next()) {
        if (handler_) handler_(*signal);
    }
}

}  // namespace nolt
