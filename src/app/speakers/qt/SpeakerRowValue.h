// One row of the speakers section for QML: a roster speaker with its colour, name, counts and
// the entries of its options menu (SpeakersPanel::Row). The merge targets are two lists of the
// same length: keys and names.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct SpeakerRowValue {
    Q_GADGET
    QML_VALUE_TYPE(speakerRowValue)
    Q_PROPERTY(QString speakerID MEMBER speakerID)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString nameHelp MEMBER nameHelp)
    Q_PROPERTY(bool showsPencil MEMBER showsPencil)
    Q_PROPERTY(QString countText MEMBER countText)
    Q_PROPERTY(QString optionsLabel MEMBER optionsLabel)
    Q_PROPERTY(QString nameEntry MEMBER nameEntry)
    Q_PROPERTY(QString filterEntry MEMBER filterEntry)
    Q_PROPERTY(bool filtered MEMBER filtered)
    // -1 for the muted colour.
    Q_PROPERTY(int colorIndex MEMBER colorIndex)
    Q_PROPERTY(QList<QString> mergeIDs MEMBER mergeIDs)
    Q_PROPERTY(QList<QString> mergeNames MEMBER mergeNames)
    Q_PROPERTY(bool canSeparate MEMBER canSeparate)
    Q_PROPERTY(bool canClearName MEMBER canClearName)
public:
    QString speakerID;
    QString name;
    QString nameHelp;
    bool showsPencil = false;
    QString countText;
    QString optionsLabel;
    QString nameEntry;
    QString filterEntry;
    bool filtered = false;
    int colorIndex = -1;
    QStringList mergeIDs;
    QStringList mergeNames;
    bool canSeparate = false;
    bool canClearName = false;

    bool operator==(const SpeakerRowValue&) const = default;
};

}  // namespace nolt
