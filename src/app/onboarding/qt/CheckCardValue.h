// One track's card of the audio check: its source ("microphone" or "system"), title, finding,
// whether it is good, what to do about it and its Play or Stop button's label.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct CheckCardValue {
    Q_GADGET
    QML_VALUE_TYPE(checkCardValue)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString finding MEMBER finding)
    Q_PROPERTY(bool good MEMBER good)
    Q_PROPERTY(QString recovery MEMBER recovery)
    Q_PROPERTY(QString playButton MEMBER playButton)
public:
    QString source;
    QString title;
    QString finding;
    bool good = false;
    QString recovery;
    QString playButton;

    bool operator==(const CheckCardValue&) const = default;
};

}  // namespace nolt
