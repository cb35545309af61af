// One confirmed action of the "Reviewed follow-ups" list: its text, whether it is completed and
// what its check box does, where it was said, its plan and the label of its task-folder copy.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct FollowUpRowValue {
    Q_GADGET
    QML_VALUE_TYPE(followUpRowValue)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool completed MEMBER completed)
    Q_PROPERTY(QString hint MEMBER hint)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString plan MEMBER plan)
    Q_PROPERTY(QString remindersLabel MEMBER remindersLabel)
public:
    QString text;
    bool completed = false;
    QString hint;
    QString source;
    QString plan;
    QString remindersLabel;

    bool operator==(const FollowUpRowValue&) const = default;
};

}  // namespace nolt
