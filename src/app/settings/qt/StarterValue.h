// The starter template the browser shows in full (`exists` false while none is selected): its
// title, summary, outline, writing guidance and whether it has a guide page.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct StarterValue {
    Q_GADGET
    QML_VALUE_TYPE(starterValue)
    Q_PROPERTY(bool exists MEMBER exists)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(QString outline MEMBER outline)
    Q_PROPERTY(QString guidance MEMBER guidance)
    Q_PROPERTY(bool hasGuide MEMBER hasGuide)
public:
    bool exists = false;
    QString title;
    QString summary;
    QString outline;
    QString guidance;
    bool hasGuide = false;

    bool operator==(const StarterValue&) const = default;
};

}  // namespace nolt
