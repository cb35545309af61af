// The detail pane's header as its views read it: the title and its suggestion, the details line,
// the note template menu, the transcript button, the folder and tags line, the consent menu and
// the recorder line.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ActionEntry.h"
#include "ConsentValue.h"
#include "FolderMenuValue.h"
#include "RecorderValue.h"
#include "TagsValue.h"

namespace nolt {

// QML gets a copy of this gadget through MeetingDetailFacade::header, which has no WRITE accessor,
// so a view cannot store a changed copy back. The members have no notify signals of their own;
// headerChanged() stands for the whole value. A new field needs both a member and its Q_PROPERTY
// line, or the views cannot read it.
struct MeetingHeaderValue {
    Q_GADGET
    QML_VALUE_TYPE(meetingHeaderValue)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString placeholder MEMBER placeholder)
    Q_PROPERTY(bool hasSuggestion MEMBER hasSuggestion)
    Q_PROPERTY(QString suggestion MEMBER suggestion)
    Q_PROPERTY(QString suggestionText MEMBER suggestionText)
    Q_PROPERTY(QString useTitle MEMBER useTitle)
    Q_PROPERTY(QString dismissTitle MEMBER dismissTitle)
    Q_PROPERTY(QString dismissHelp MEMBER dismissHelp)
    Q_PROPERTY(QString subjectTitle MEMBER subjectTitle)
    Q_PROPERTY(bool offersSubject MEMBER offersSubject)
    Q_PROPERTY(bool subjectEnabled MEMBER subjectEnabled)
    Q_PROPERTY(QString subjectHelp MEMBER subjectHelp)
    Q_PROPERTY(QString dateText MEMBER dateText)
    Q_PROPERTY(bool otherDevice MEMBER otherDevice)
    Q_PROPERTY(QString otherDeviceLabel MEMBER otherDeviceLabel)
    Q_PROPERTY(QString otherDeviceHelp MEMBER otherDeviceHelp)
    Q_PROPERTY(bool hasInvitees MEMBER hasInvitees)
    Q_PROPERTY(QString invitees MEMBER invitees)
    Q_PROPERTY(QString inviteesHelp MEMBER inviteesHelp)
    Q_PROPERTY(QString templateLabel MEMBER templateLabel)
    Q_PROPERTY(QString templateAccessibleName MEMBER templateAccessibleName)
    Q_PROPERTY(QString templateHelp MEMBER templateHelp)
    Q_PROPERTY(QList<nolt::ActionEntry> templateItems MEMBER templateItems)
    Q_PROPERTY(QString transcriptToggle MEMBER transcriptToggle)
    Q_PROPERTY(QString transcriptSymbol MEMBER transcriptSymbol)
    Q_PROPERTY(nolt::FolderMenuValue folder MEMBER folder)
    Q_PROPERTY(nolt::TagsValue tags MEMBER tags)
    Q_PROPERTY(nolt::ConsentValue consent MEMBER consent)
    Q_PROPERTY(nolt::RecorderValue recorder MEMBER recorder)
public:
    QString title;
    QString placeholder;
    // The flags need their initializers: a bool left unset would make comparing two fresh values
    // undefined, while a QString starts out null by itself.
    bool hasSuggestion = false;
    QString suggestion;
    QString suggestionText;
    QString useTitle;
    QString dismissTitle;
    QString dismissHelp;
    QString subjectTitle;
    bool offersSubject = false;
    bool subjectEnabled = false;
    QString subjectHelp;
    QString dateText;
    bool otherDevice = false;
    QString otherDeviceLabel;
    QString otherDeviceHelp;
    bool hasInvitees = false;
    QString invitees;
    QString inviteesHelp;
    QString templateLabel;
    QString templateAccessibleName;
    QString templateHelp;
    // The list compares element by element, so the same entries in another order make the header
    // unequal.
    QList<ActionEntry> templateItems;
    QString transcriptToggle;
    QString transcriptSymbol;
    // The four nested values take part in the comparison below, so each type must keep an
    // operator== of its own; without one the defaulted operator here would be deleted.
    FolderMenuValue folder;
    TagsValue tags;
    ConsentValue consent;
    RecorderValue recorder;

    // Compares member by member in declaration order and stops at the first difference. Two
    // headers that differ only in subjectEnabled are unequal, while a null and an empty QString
    // count as equal.
    bool operator==(const MeetingHeaderValue&) const = default;
};

}  // namespace nolt
