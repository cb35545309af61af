// The speaker review window's rows for QML: a voice group of the sidebar and a passage of the
// chosen group (SpeakerReviewWindow::Sidebar and PassageRow).
//
// Threads: plain values, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct ReviewGroupValue {
    Q_GADGET
    QML_VALUE_TYPE(reviewGroupValue)
    Q_PROPERTY(QString groupID MEMBER groupID)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString countText MEMBER countText)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName)
    Q_PROPERTY(bool chosen MEMBER chosen)
public:
    QString groupID;
    QString name;
    QString countText;
    QString summary;
    QString accessibleName;
    bool chosen = false;
    bool operator==(const ReviewGroupValue&) const = default;
};

struct ReviewPassageValue {
    Q_GADGET
    QML_VALUE_TYPE(reviewPassageValue)
    Q_PROPERTY(QString passageID MEMBER passageID)
    Q_PROPERTY(QString time MEMBER time)
    Q_PROPERTY(QString selectLabel MEMBER selectLabel)
    Q_PROPERTY(QString strength MEMBER strength)
    Q_PROPERTY(QString help MEMBER help)
    Q_PROPERTY(QString explanation MEMBER explanation)
    Q_PROPERTY(bool needsReview MEMBER needsReview)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool canListen MEMBER canListen)
    Q_PROPERTY(bool yourChoice MEMBER yourChoice)
public:
    QString passageID;
    QString time;
    QString selectLabel;
    QString strength;
    QString help;
    QString explanation;
    bool needsReview = false;
    QString text;
    bool selected = false;
    bool canListen = false;
    bool yourChoice = false;
    bool operator==(const ReviewPassageValue&) const = default;
};

}  // namespace nolt
