// One photo the chapter editor offers: the attachment's id, its caption or file name, and
// whether it is chosen for the chapter.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct StoryPhotoValue {
    Q_GADGET
    QML_VALUE_TYPE(storyPhotoValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool chosen MEMBER chosen)
public:
    QString id;
    QString label;
    bool chosen = false;

    bool operator==(const StoryPhotoValue&) const = default;
};

}  // namespace nolt
