// A passage's speaker tag for QML (PassageSpeakerTag).
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/speakers/PassageSpeakerTag.h"

namespace nolt {

// Equality compares the seven members, so two tags that differ only in their help text count as
// different.
struct SpeakerTagValue {
    Q_GADGET
    QML_VALUE_TYPE(speakerTagValue)
    Q_PROPERTY(QString text MEMBER text)
    // -1 for the muted colour.
    Q_PROPERTY(int colorIndex MEMBER colorIndex)
    Q_PROPERTY(bool uncertain MEMBER uncertain)
    Q_PROPERTY(QString help MEMBER help)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName)
    Q_PROPERTY(QString chosenID MEMBER chosenID)
    Q_PROPERTY(bool manual MEMBER manual)
public:
    QString text;
    int colorIndex = -1;
    bool uncertain = false;
    QString help;
    QString accessibleName;
    QString chosenID;
    bool manual = false;

    bool operator==(const SpeakerTagValue&) const = default;

    // The properties are plain int and QString, so missing values are flattened: no colour index
    // becomes -1, no chosen ID an empty string. The braces fill the members by position, so this
    // list must follow the order in which they are declared.
    static SpeakerTagValue of(const PassageSpeakerTag& tag) {
        return {QString::fromStdString(tag.text),
                tag.colorIndex.value_or(-1),
                tag.uncertain,
                QString::fromStdString(tag.help),
                QString::fromStdString(tag.accessibleName),
                QString::fromStdString(tag.chosenID.value_or("")),
                tag.manual};
    }
};

}  // namespace nolt
