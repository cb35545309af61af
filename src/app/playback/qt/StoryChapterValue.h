// One card of the "Story chapters" list: the chapter's id and title, its caption, whether its
// passages and photos are reviewed (only then may it be exported) and whether it is exporting now.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct StoryChapterValue {
    Q_GADGET
    QML_VALUE_TYPE(storyChapterValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(bool reviewed MEMBER reviewed)
    Q_PROPERTY(bool exporting MEMBER exporting)
public:
    QString id;
    QString title;
    QString caption;
    bool reviewed = false;
    bool exporting = false;

    bool operator==(const StoryChapterValue&) const = default;
};

}  // namespace nolt
