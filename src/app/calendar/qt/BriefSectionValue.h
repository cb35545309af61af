// One section of the preparation brief that has bullets: its title, its bullets and the note
// under them (the revisited actions, under open actions only).
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/calendar/qt/BriefBulletValue.h"

namespace nolt {

struct BriefSectionValue {
    Q_GADGET
    QML_VALUE_TYPE(briefSectionValue)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QList<nolt::BriefBulletValue> bullets MEMBER bullets)
public:
    QString title;
    QString note;
    QList<BriefBulletValue> bullets;

    bool operator==(const BriefSectionValue&) const = default;
};

}  // namespace nolt
