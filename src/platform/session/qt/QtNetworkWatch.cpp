#include "platform/session/qt/QtNetworkWatch.h"

#include <QNetworkInformation>

namespace nolt {

QtNetworkWatch::QtNetworkWatch(QObject* parent) : QObject(parent) {
    watching_ = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (!watching_) return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (reachability == QNetworkInformation::Reachability::Online && becameReachable) becameReachable();
            });
}

}  // namespace nolt
