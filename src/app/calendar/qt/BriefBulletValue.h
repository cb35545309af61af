// One bullet of the preparation brief: its text and detail, whether it lacks confirming audio,
// its citation and the help of its "Open"; `index` counts the brief's bullets in order, as
// openBullet() takes it.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct BriefBulletValue {
    Q_GADGET
    QML_VALUE_TYPE(briefBulletValue)
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(bool unverified MEMBER unverified)
    Q_PROPERTY(QString citation MEMBER citation)
    Q_PROPERTY(QString help MEMBER help)
public:
    int index = 0;
    QString text;
    QString detail;
    bool unverified = false;
    QString citation;
    QString help;

    bool operator==(const BriefBulletValue&) const = default;
};

}  // namespace nolt
