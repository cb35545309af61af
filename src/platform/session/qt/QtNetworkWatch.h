// NetworkWatch over QNetworkInformation: the first backend that reports reachability
// (NetworkManager's on the system bus here) tells each change to "online". Where none loads,
// watching() is false and nothing is ever told. Main thread.
#pragma once

#include <QObject>

#include "platform/session/NetworkWatch.h"

namespace nolt {

class QtNetworkWatch final : public QObject, public NetworkWatch {
    Q_OBJECT

public:
    explicit QtNetworkWatch(QObject* parent = nullptr);

    bool watching() const override { return watching_; }

private:
    bool watching_ = false;
};

}  // namespace nolt
