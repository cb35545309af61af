// The detail pane's status bar as its views read it: where the meeting stands, the live line of a
// running recording, "Check recording", Pause or Resume, and the primary control or its progress.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "TrackValue.h"

namespace nolt {

struct StatusBarValue {
    Q_GADGET
    QML_VALUE_TYPE(statusBarValue)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString symbolTint MEMBER symbolTint)
    Q_PROPERTY(bool hasLiveLine MEMBER hasLiveLine)
    Q_PROPERTY(QString liveTime MEMBER liveTime)
    Q_PROPERTY(QList<nolt::TrackValue> tracks MEMBER tracks)
    Q_PROPERTY(QString systemNote MEMBER systemNote)
    Q_PROPERTY(bool showsCheck MEMBER showsCheck)
    Q_PROPERTY(QString checkHelp MEMBER checkHelp)
    Q_PROPERTY(bool showsPause MEMBER showsPause)
    Q_PROPERTY(bool pauseResumes MEMBER pauseResumes)
    Q_PROPERTY(QString pauseTitle MEMBER pauseTitle)
    Q_PROPERTY(QString pauseSymbol MEMBER pauseSymbol)
    Q_PROPERTY(QString pauseHelp MEMBER pauseHelp)
    Q_PROPERTY(bool showsProgress MEMBER showsProgress)
    Q_PROPERTY(QString progress MEMBER progress)
    Q_PROPERTY(QString primaryTitle MEMBER primaryTitle)
    Q_PROPERTY(QString primarySymbol MEMBER primarySymbol)
    Q_PROPERTY(QString primaryHelp MEMBER primaryHelp)
    Q_PROPERTY(QString primaryTint MEMBER primaryTint)
    Q_PROPERTY(bool primaryEnabled MEMBER primaryEnabled)
public:
    QString title;
    QString detail;
    QString symbol;
    QString symbolTint;
    bool hasLiveLine = false;
    QString liveTime;
    QList<TrackValue> tracks;
    QString systemNote;
    bool showsCheck = false;
    QString checkHelp;
    bool showsPause = false;
    bool pauseResumes = false;
    QString pauseTitle;
    QString pauseSymbol;
    QString pauseHelp;
    bool showsProgress = false;
    QString progress;
    QString primaryTitle;
    QString primarySymbol;
    QString primaryHelp;
    QString primaryTint;
    bool primaryEnabled = false;

    bool operator==(const StatusBarValue&) const = default;
};

}  // namespace nolt
