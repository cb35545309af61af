// One conversation linked to the shown person: the meeting's id and title, and its date and
// phase as a caption.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct PersonConversationValue {
    Q_GADGET
    QML_VALUE_TYPE(personConversationValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString caption MEMBER caption)
public:
    QString id;
    QString title;
    QString caption;

    bool operator==(const PersonConversationValue&) const = default;
};

}  // namespace nolt
