// The fixed texts of the Settings window's templates tab and of its starter browser, by what they
// name: the tab's heading and its caption, adding row, picker, template sections and closing caption, and the
// browser's title, introduction, list, sections, guide link, caption, empty state and buttons.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct TemplateTexts {
    Q_GADGET
    QML_VALUE_TYPE(templateTexts)
    Q_PROPERTY(QString heading MEMBER heading)
    Q_PROPERTY(QString intro MEMBER intro)
    Q_PROPERTY(QString browse MEMBER browse)
    Q_PROPERTY(QString presetMenu MEMBER presetMenu)
    Q_PROPERTY(QString blank MEMBER blank)
    Q_PROPERTY(QString picker MEMBER picker)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString outlineCaption MEMBER outlineCaption)
    Q_PROPERTY(QString deleteTitle MEMBER deleteTitle)
    Q_PROPERTY(QString closing MEMBER closing)
    Q_PROPERTY(QString browserTitle MEMBER browserTitle)
    Q_PROPERTY(QString browserIntro MEMBER browserIntro)
    Q_PROPERTY(QString starterList MEMBER starterList)
    Q_PROPERTY(QString outline MEMBER outline)
    Q_PROPERTY(QString guidance MEMBER guidance)
    Q_PROPERTY(QString guide MEMBER guide)
    Q_PROPERTY(QString shapes MEMBER shapes)
    Q_PROPERTY(QString emptyTitle MEMBER emptyTitle)
    Q_PROPERTY(QString emptyText MEMBER emptyText)
    Q_PROPERTY(QString cancel MEMBER cancel)
    Q_PROPERTY(QString add MEMBER add)
public:
    QString heading;
    QString intro;
    QString browse;
    QString presetMenu;
    QString blank;
    QString picker;
    QString name;
    QString outlineCaption;
    QString deleteTitle;
    QString closing;
    QString browserTitle;
    QString browserIntro;
    QString starterList;
    QString outline;
    QString guidance;
    QString guide;
    QString shapes;
    QString emptyTitle;
    QString emptyText;
    QString cancel;
    QString add;

    bool operator==(const TemplateTexts&) const = default;
};

}  // namespace nolt
