// NetworkWatch over QNetworkInformation: once started, the first backend that reports
// reachability (NetworkManager's on the system bus here) tells each change to "online". Where
// none loads, watching() stays false and nothing is ever told. Main thread.
#pragma once

#include <QObject>

#include "platform/session/NetworkWatch.h"

namespace nolt {

class QtNetworkWatch final : public QObject, public NetworkWatch {
    Q_OBJECT

public:
    explicit QtNetworkWatch(QObject* parent = nullptr) : QObject(parent) {}

    void start() override;
    bool watching() const override { return watching_; }

private:
    bool started_ = false;
    bool watching_ = false;
};

}  // namespace nolt
