// One related earlier meeting on the preparation sheet: its id, title and date, whether it has
// nothing to show, its confirmed decisions, its follow-ups and its pinned passages.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/calendar/qt/CardFollowUpValue.h"
#include "app/calendar/qt/CardPinnedValue.h"

namespace nolt {

struct RelatedCardValue {
    Q_GADGET
    QML_VALUE_TYPE(relatedCardValue)
    Q_PROPERTY(QString meetingID MEMBER meetingID)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(bool empty MEMBER empty)
    Q_PROPERTY(QStringList decisions MEMBER decisions)
    Q_PROPERTY(QList<nolt::CardFollowUpValue> followUps MEMBER followUps)
    Q_PROPERTY(QList<nolt::CardPinnedValue> pinned MEMBER pinned)
public:
    QString meetingID;
    QString title;
    QString date;
    bool empty = false;
    QStringList decisions;
    QList<CardFollowUpValue> followUps;
    QList<CardPinnedValue> pinned;

    bool operator==(const RelatedCardValue&) const = default;
};

}  // namespace nolt
