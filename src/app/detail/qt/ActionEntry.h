// An action, a menu entry or a menu's section head as the detail pane's views read it: its key
// (empty for a head), title, symbol character, help, and whether it is enabled, destructive,
// follows a separator, shows compact, is a switch and is checked.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct ActionEntry {
    Q_GADGET
    QML_VALUE_TYPE(actionEntry)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString help MEMBER help)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(bool destructive MEMBER destructive)
    Q_PROPERTY(bool separatorBefore MEMBER separatorBefore)
    Q_PROPERTY(bool compact MEMBER compact)
    Q_PROPERTY(bool checkable MEMBER checkable)
    Q_PROPERTY(bool checked MEMBER checked)
public:
    QString key;
    QString title;
    QString symbol;
    QString help;
    bool enabled = true;
    bool destructive = false;
    bool separatorBefore = false;
    bool compact = false;
    bool checkable = false;
    bool checked = false;

    bool operator==(const ActionEntry&) const = default;
};

}  // namespace nolt
