/*
 * Loads a reachability backend once and passes on its changes to online.
 */
#include "platform/session/qt/QtNetworkWatch.h"

#include <QNetworkInformation>

namespace nolt {

void QtNetworkWatch::start() {
    if (started_) return;
    started_ = true;
    watching_ = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (!watching_) return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                // The hook is looked up at each change, so it may be set or cleared after start().
                if (reachability == QNetworkInformation::Reachability::Online && becameReachable) becameReachable();
            });
}

}  // namespace nolt
