// The fixed texts of the "Encrypted cloud handoff" section, by what they name: the heading, the
// folder's button and its empty state, the switch with its help, the check button and the note
// on turning it off.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct RecorderCloudTexts {
    Q_GADGET
    QML_VALUE_TYPE(recorderCloudTexts)
    Q_PROPERTY(QString heading MEMBER heading)
    Q_PROPERTY(QString chooseTitle MEMBER chooseTitle)
    Q_PROPERTY(QString noFolder MEMBER noFolder)
    Q_PROPERTY(QString enableTitle MEMBER enableTitle)
    Q_PROPERTY(QString enableHelp MEMBER enableHelp)
    Q_PROPERTY(QString checkTitle MEMBER checkTitle)
    Q_PROPERTY(QString offHelp MEMBER offHelp)
public:
    QString heading;
    QString chooseTitle;
    QString noFolder;
    QString enableTitle;
    QString enableHelp;
    QString checkTitle;
    QString offHelp;

    bool operator==(const RecorderCloudTexts&) const = default;
};

}  // namespace nolt
