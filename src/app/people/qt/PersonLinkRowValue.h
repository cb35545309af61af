// One row of the conversations editor: a conversation ("kind" "meeting": its title as label,
// date, suggestion reason, whether it has no named speakers) or, below a linked one, one of its
// named speakers ("kind" "speaker", with the conversation's id in meetingID).
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct PersonLinkRowValue {
    Q_GADGET
    QML_VALUE_TYPE(personLinkRowValue)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString meetingID MEMBER meetingID)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString reason MEMBER reason)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool noSpeakers MEMBER noSpeakers)
public:
    QString kind;
    QString id;
    QString meetingID;
    QString label;
    QString date;
    QString reason;
    bool selected = false;
    bool noSpeakers = false;

    bool operator==(const PersonLinkRowValue&) const = default;
};

}  // namespace nolt
