// The QML face of the meeting preparation sheet (App.preparation): shown while an event is being
// prepared, its header, the brief's sections and rows, the cards of related meetings and the
// footer's button, as plain values rebuilt on every change of the sheet.
//
// Threads: the main thread. The sheet must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/calendar/MeetingPreparation.h"
#include "app/calendar/qt/BriefSectionValue.h"
#include "app/calendar/qt/RelatedCardValue.h"
#include "core/text/DateFormatter.h"

namespace nolt {

// Keeps no copy of the sheet's state: the getters ask the sheet when they are read. One signal
// serves all the changing properties, so any revision of the sheet makes bound QML read every one
// of them again, including the lists.
class MeetingPreparationFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.preparation.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString when READ when NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(bool hasRelated READ hasRelated NOTIFY changed)
    Q_PROPERTY(bool briefEmpty READ briefEmpty NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(bool canWrite READ canWrite NOTIFY changed)
    Q_PROPERTY(bool writing READ writing NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString summaryError READ summaryError NOTIFY changed)
    // The sections with bullets only.
    Q_PROPERTY(QList<nolt::BriefSectionValue> sections READ sections NOTIFY changed)
    Q_PROPERTY(QList<nolt::RelatedCardValue> cards READ cards NOTIFY changed)
    Q_PROPERTY(QString footer READ footer NOTIFY changed)

public:
    explicit MeetingPreparationFacade(MeetingPreparation& sheet, QObject* parent = nullptr);

    // The presence of an event decides this; without one, title() and when() are empty too.
    bool shown() const { return sheet_.event().has_value(); }
    QString title() const;
    QString when() const;
    QString explanation() const { return QString::fromUtf8(MeetingPreparation::explanation.data()); }
    // Counts cards that have nothing to show as well; those carry their own empty flag.
    bool hasRelated() const { return !sheet_.content().cards.empty(); }
    // Asks about the brief alone, so related cards may exist while this is true.
    bool briefEmpty() const { return sheet_.content().brief.isEmpty(); }
    QString caption() const { return QString::fromStdString(MeetingPreparation::caption(sheet_.content().brief)); }
    bool canWrite() const { return sheet_.canWrite(); }
    bool writing() const { return sheet_.writing(); }
    bool copied() const { return sheet_.copied(); }
    // A summary that is absent and one that is empty both read as an empty string; the same goes
    // for summaryError().
    QString summary() const { return QString::fromStdString(sheet_.summary().value_or("")); }
    QString summaryError() const { return QString::fromStdString(sheet_.summaryError().value_or("")); }
    QList<BriefSectionValue> sections() const;
    QList<RelatedCardValue> cards() const;
    // Only the label depends on the link: openFooter() makes the same call in both cases.
    QString footer() const { return sheet_.content().linked ? "Open meeting" : "Open meeting draft"; }

    Q_INVOKABLE void done() { sheet_.done(); }
    // Takes the index of a BriefBulletValue, which counts through all sections, not the row within
    // one section. It is valid for the content it was read from.
    Q_INVOKABLE void openBullet(int index);
    Q_INVOKABLE void openCard(const QString& meetingID);
    Q_INVOKABLE void openFooter() { sheet_.openDraft(); }
    // Takes the meetingID and key of a CardFollowUpValue unchanged. A malformed meetingID is
    // ignored.
    Q_INVOKABLE void setFollowUpDone(const QString& meetingID, const QString& key, bool done);
    Q_INVOKABLE void play(const QString& meetingID, const QString& passageID);
    Q_INVOKABLE void copyBrief() { sheet_.copyBrief(); }
    Q_INVOKABLE void writeSummary() { sheet_.writeSummary(); }

signals:
    // Emitted for each observed revision, without comparing old and new values.
    void changed();

private:
    MeetingPreparation& sheet_;
    // Made once in the constructor and used by when() for the event's start.
    DateFormatter start_;
    // Declared last, so it is destroyed before the other members.
    Subscriptions subscriptions_;
};

}  // namespace nolt
