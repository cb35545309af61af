// One row of the recent changes by assistants: what changed, who asked and when, whether it is
// muted (refused or undone) and whether "Undo" is offered.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct AssistantChangeValue {
    Q_GADGET
    QML_VALUE_TYPE(assistantChangeValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(bool muted MEMBER muted)
    Q_PROPERTY(bool canUndo MEMBER canUndo)
public:
    QString id;
    QString summary;
    QString detail;
    bool muted = false;
    bool canUndo = false;

    bool operator==(const AssistantChangeValue&) const = default;
};

}  // namespace nolt
