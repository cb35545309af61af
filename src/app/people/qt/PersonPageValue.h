// The selected person's page: the profile's lines, the loading and error state, the
// preparation's sections, the linked conversations and the passages they spoke, with the
// page's fixed notes. Empty while no person is shown.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/people/qt/PersonConversationValue.h"
#include "app/people/qt/PersonPassageValue.h"
#include "app/people/qt/PersonSectionValue.h"

namespace nolt {

struct PersonPageValue {
    Q_GADGET
    QML_VALUE_TYPE(personPageValue)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString aliasesLine MEMBER aliasesLine)
    Q_PROPERTY(QString countLine MEMBER countLine)
    Q_PROPERTY(QString notes MEMBER notes)
    Q_PROPERTY(bool loading MEMBER loading)
    Q_PROPERTY(QString loadingText MEMBER loadingText)
    Q_PROPERTY(QString error MEMBER error)
    Q_PROPERTY(bool ready MEMBER ready)
    Q_PROPERTY(bool hasConversations MEMBER hasConversations)
    Q_PROPERTY(QString preparationNote MEMBER preparationNote)
    Q_PROPERTY(QList<nolt::PersonSectionValue> sections MEMBER sections)
    Q_PROPERTY(QString copyLabel MEMBER copyLabel)
    Q_PROPERTY(QString earlierNote MEMBER earlierNote)
    Q_PROPERTY(QList<nolt::PersonConversationValue> conversations MEMBER conversations)
    Q_PROPERTY(QString manyNote MEMBER manyNote)
    Q_PROPERTY(QList<nolt::PersonPassageValue> passages MEMBER passages)
    Q_PROPERTY(QString wordsNote MEMBER wordsNote)
    Q_PROPERTY(QString wordsFootnote MEMBER wordsFootnote)
    Q_PROPERTY(QString emptyTitle MEMBER emptyTitle)
    Q_PROPERTY(QString emptyDescription MEMBER emptyDescription)
public:
    QString name;
    QString aliasesLine;
    QString countLine;
    QString notes;
    bool loading = false;
    QString loadingText;
    QString error;
    bool ready = false;
    bool hasConversations = false;
    QString preparationNote;
    QList<PersonSectionValue> sections;
    QString copyLabel;
    QString earlierNote;
    QList<PersonConversationValue> conversations;
    QString manyNote;
    QList<PersonPassageValue> passages;
    QString wordsNote;
    QString wordsFootnote;
    QString emptyTitle;
    QString emptyDescription;

    bool operator==(const PersonPageValue&) const = default;
};

}  // namespace nolt
