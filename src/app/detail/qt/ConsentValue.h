// The header's recording-consent menu: its button, its entries (and the same entries while the
// disclosure was just copied, that one titled "Copied") and the texts of its note editor and
// removal confirmation.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ActionEntry.h"

namespace nolt {

struct ConsentValue {
    Q_GADGET
    QML_VALUE_TYPE(consentValue)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool objected MEMBER objected)
    Q_PROPERTY(QString help MEMBER help)
    Q_PROPERTY(QList<nolt::ActionEntry> items MEMBER items)
    Q_PROPERTY(QString noteDraft MEMBER noteDraft)
    Q_PROPERTY(QList<nolt::ActionEntry> copiedItems MEMBER copiedItems)
    Q_PROPERTY(QString noteTitle MEMBER noteTitle)
    Q_PROPERTY(QString notePlaceholder MEMBER notePlaceholder)
    Q_PROPERTY(QString noteMessage MEMBER noteMessage)
    Q_PROPERTY(QString removalTitle MEMBER removalTitle)
    Q_PROPERTY(QString removalConfirm MEMBER removalConfirm)
    Q_PROPERTY(QString removalMessage MEMBER removalMessage)
    Q_PROPERTY(bool strip MEMBER strip)
    Q_PROPERTY(bool reminder MEMBER reminder)
public:
    QString title;
    QString symbol;
    bool objected = false;
    QString help;
    QList<ActionEntry> items;
    QString noteDraft;
    QList<ActionEntry> copiedItems;
    QString noteTitle;
    QString notePlaceholder;
    QString noteMessage;
    QString removalTitle;
    QString removalConfirm;
    QString removalMessage;
    // This meeting records: the recording strip shows; its disclosure reminder is due.
    bool strip = false;
    bool reminder = false;

    bool operator==(const ConsentValue&) const = default;
};

}  // namespace nolt
