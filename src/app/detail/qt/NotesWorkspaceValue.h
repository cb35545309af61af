// The detail pane's notes column as its views read it: the chosen note, its toolbar, the term
// notes, the placeholder, the materials' count and the pinned moments' title.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "TermRowValue.h"

namespace nolt {

struct NotesWorkspaceValue {
    Q_GADGET
    QML_VALUE_TYPE(notesWorkspaceValue)
    Q_PROPERTY(QString pane MEMBER pane)
    Q_PROPERTY(bool showsEnhancedToolbar MEMBER showsEnhancedToolbar)
    Q_PROPERTY(bool rewriteEnabled MEMBER rewriteEnabled)
    Q_PROPERTY(QString rewriteHelp MEMBER rewriteHelp)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(bool summaryComplete MEMBER summaryComplete)
    Q_PROPERTY(QString summaryHelp MEMBER summaryHelp)
    Q_PROPERTY(QString editTitle MEMBER editTitle)
    Q_PROPERTY(QString editHelp MEMBER editHelp)
    Q_PROPERTY(bool showsDraftToolbar MEMBER showsDraftToolbar)
    Q_PROPERTY(bool insertOutlineEnabled MEMBER insertOutlineEnabled)
    Q_PROPERTY(QString draftHint MEMBER draftHint)
    Q_PROPERTY(QList<nolt::TermRowValue> termRows MEMBER termRows)
    Q_PROPERTY(QString removeTermHelp MEMBER removeTermHelp)
    Q_PROPERTY(bool showsFormattedNotes MEMBER showsFormattedNotes)
    Q_PROPERTY(QString placeholder MEMBER placeholder)
    Q_PROPERTY(bool showsMaterials MEMBER showsMaterials)
    Q_PROPERTY(QString materialsCount MEMBER materialsCount)
    Q_PROPERTY(QString detailsHelp MEMBER detailsHelp)
    Q_PROPERTY(QString pinnedTitle MEMBER pinnedTitle)
public:
    QString pane;
    bool showsEnhancedToolbar = false;
    bool rewriteEnabled = false;
    QString rewriteHelp;
    QString summary;
    bool summaryComplete = false;
    QString summaryHelp;
    QString editTitle;
    QString editHelp;
    bool showsDraftToolbar = false;
    bool insertOutlineEnabled = false;
    QString draftHint;
    QList<TermRowValue> termRows;
    QString removeTermHelp;
    bool showsFormattedNotes = false;
    QString placeholder;
    bool showsMaterials = false;
    QString materialsCount;
    QString detailsHelp;
    QString pinnedTitle;

    bool operator==(const NotesWorkspaceValue&) const = default;
};

}  // namespace nolt
