// The home screen's "TODAY" block (App.home.upcoming): whether it shows, the refresh spinner,
// the problem line, today's meetings as rows with their commands (join, prepare, start notes),
// the count of the rest and the line that says why none is listed. Scalars change with
// changed().
//
// Threads: the main thread. Everything it is given must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <string>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/calendar/CalendarCenter.h"
#include "app/calendar/MeetingNudges.h"
#include "app/calendar/qt/UpcomingRowListModel.h"
#include "app/pipeline/AppModel.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

class UpcomingMeetingsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.home.upcoming.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    Q_PROPERTY(QString retryHelp READ retryHelp NOTIFY changed)
    Q_PROPERTY(nolt::UpcomingRowListModel* rows READ rows CONSTANT)
    Q_PROPERTY(QString more READ more NOTIFY changed)
    Q_PROPERTY(QString empty READ empty NOTIFY changed)

public:
    static constexpr std::size_t limit = 5;

    struct Services {
        MainLoop& loop;
        // Today's meetings and the accounts' state, and fetching them again.
        CalendarCenter& calendar;
        MeetingStore& store;
        AppModel& model;
        // "Start notes" of an upcoming meeting.
        MeetingNudges& nudges;
        // Opens the preparation brief of an event.
        Published<std::optional<CalendarEvent>>& preparationEvent;
        // Hands a meeting's video link to the desktop's browser.
        Desktop& desktop;
    };

    explicit UpcomingMeetingsFacade(Services services, QObject* parent = nullptr);

    bool shown() const { return block_.shown; }
    bool refreshing() const { return block_.refreshing; }
    QString problem() const { return QString::fromStdString(block_.problem.value_or("")); }
    QString retryHelp() const { return QString::fromStdString(block_.retryHelp); }
    UpcomingRowListModel* rows() { return &rows_; }
    QString more() const { return QString::fromStdString(block_.more); }
    QString empty() const { return QString::fromStdString(block_.empty); }

    Q_INVOKABLE void retry();
    Q_INVOKABLE void join(const QString& eventKey);
    Q_INVOKABLE void prepare(const QString& eventKey);
    Q_INVOKABLE void startNotes(const QString& eventKey);

signals:
    void changed();

private:
    void refresh();
    const CalendarEvent* event(const QString& eventKey) const;

    Services services_;
    UpcomingMeetings upcoming_;
    UpcomingBlock block_;
    UpcomingRowListModel rows_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
