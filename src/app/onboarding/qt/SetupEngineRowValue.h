// A transcription engine row of the recording setup page: its title, its plain comparison and
// whether it is the one chosen.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct SetupEngineRowValue {
    Q_GADGET
    QML_VALUE_TYPE(setupEngineRowValue)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(bool selected MEMBER selected)
public:
    QString title;
    QString subtitle;
    bool selected = false;

    bool operator==(const SetupEngineRowValue&) const = default;
};

}  // namespace nolt
