// A part of a saved recording that found no speech: its artifact, title, whether quiet was
// expected and whether its retry is enabled.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct PartWarningValue {
    Q_GADGET
    QML_VALUE_TYPE(partWarningValue)
    Q_PROPERTY(QString artifactID MEMBER artifactID)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool quietExpected MEMBER quietExpected)
    Q_PROPERTY(bool retryEnabled MEMBER retryEnabled)
public:
    QString artifactID;
    QString title;
    bool quietExpected = false;
    bool retryEnabled = false;

    bool operator==(const PartWarningValue&) const = default;
};

}  // namespace nolt
