// One passage the chapter editor offers: the segment's id and words, where it lies in its part,
// whether it is chosen for the chapter, and whether its recording is still there to listen to.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct StoryPassageValue {
    Q_GADGET
    QML_VALUE_TYPE(storyPassageValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(bool chosen MEMBER chosen)
    Q_PROPERTY(bool canListen MEMBER canListen)
public:
    QString id;
    QString text;
    QString caption;
    bool chosen = false;
    bool canListen = false;

    bool operator==(const StoryPassageValue&) const = default;
};

}  // namespace nolt
