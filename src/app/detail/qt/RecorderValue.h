// The header's recorder line of a handed-off recording (`shows` false for any other meeting): the
// device, the estimated-timing note and the calendar events to link.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ActionEntry.h"

namespace nolt {

struct RecorderValue {
    Q_GADGET
    QML_VALUE_TYPE(recorderValue)
    Q_PROPERTY(bool shows MEMBER shows)
    Q_PROPERTY(QString deviceLabel MEMBER deviceLabel)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString deviceHelp MEMBER deviceHelp)
    Q_PROPERTY(bool timingEstimated MEMBER timingEstimated)
    Q_PROPERTY(QString timingLabel MEMBER timingLabel)
    Q_PROPERTY(QString timingHelp MEMBER timingHelp)
    Q_PROPERTY(QString calendarLabel MEMBER calendarLabel)
    Q_PROPERTY(QList<nolt::ActionEntry> events MEMBER events)
    Q_PROPERTY(bool showsProcessing MEMBER showsProcessing)
    Q_PROPERTY(QString processingLabel MEMBER processingLabel)
    Q_PROPERTY(QString processingSymbol MEMBER processingSymbol)
    Q_PROPERTY(QString processingHelp MEMBER processingHelp)
public:
    bool shows = false;
    QString deviceLabel;
    // The device's icon of the app's set (Symbols.js): drawn, since the default fonts lack a
    // watch or phone glyph. Decoration: a screen reader reads the label alone.
    QString icon;
    QString deviceHelp;
    bool timingEstimated = false;
    QString timingLabel;
    QString timingHelp;
    QString calendarLabel;
    QList<ActionEntry> events;
    bool showsProcessing = false;
    QString processingLabel;
    QString processingSymbol;  // decoration: a screen reader reads the label alone
    QString processingHelp;

    bool operator==(const RecorderValue&) const = default;
};

}  // namespace nolt
