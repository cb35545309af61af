// One resized photo of the sharing copy: its headline ("Photo 1"), its caption and the shared
// JPEG as a data URL, empty when there is none.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct StoryCopyPhotoValue {
    Q_GADGET
    QML_VALUE_TYPE(storyCopyPhotoValue)
    Q_PROPERTY(QString headline MEMBER headline)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QString source MEMBER source)
public:
    QString headline;
    QString caption;
    QString source;

    bool operator==(const StoryCopyPhotoValue&) const = default;
};

}  // namespace nolt
