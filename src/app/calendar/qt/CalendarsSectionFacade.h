// The Calendar tab's "Calendars" section (App.settings.calendars): the connected accounts as
// rows (label, source and chosen count, problem, "Connect again" or "Try again", the calendars
// to choose, the disconnect question), the connect button of this computer's calendars, the
// connection under way with "Cancel", and the last notice; and the "Meeting reminders"
// switches. Changes come with changed().
//
// Threads: the main thread. The center must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/calendar/CalendarAccountRows.h"
#include "app/calendar/CalendarCenter.h"
#include "app/calendar/qt/CalendarAccountValue.h"
#include "app/calendar/qt/SignInButtonValue.h"

namespace nolt {

class CalendarsSectionFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.calendars.")
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString introduction READ introduction CONSTANT)
    Q_PROPERTY(QList<nolt::CalendarAccountValue> accounts READ accounts NOTIFY changed)
    Q_PROPERTY(QString localConnectTitle READ localConnectTitle CONSTANT)
    Q_PROPERTY(QString localConnectHelp READ localConnectHelp CONSTANT)
    Q_PROPERTY(bool localConnectEnabled READ localConnectEnabled NOTIFY changed)
    Q_PROPERTY(bool connecting READ connecting NOTIFY changed)
    Q_PROPERTY(QString connectingText READ connectingText NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(QList<nolt::SignInButtonValue> signInButtons READ signInButtons CONSTANT)
    Q_PROPERTY(QString signInNote READ signInNote CONSTANT)
    // The "Meeting reminders" switches.
    Q_PROPERTY(bool startNudges READ startNudges NOTIFY changed)
    Q_PROPERTY(bool endNudges READ endNudges NOTIFY changed)

public:
    explicit CalendarsSectionFacade(CalendarCenter& center, QObject* parent = nullptr);

    QString heading() const { return QStringLiteral("Calendars"); }
    QString introduction() const;
    QList<CalendarAccountValue> accounts() const { return accounts_; }
    QString localConnectTitle() const;
    QString localConnectHelp() const;
    bool localConnectEnabled() const;
    bool connecting() const { return center_.state.get().connecting.has_value(); }
    QString connectingText() const;
    bool refreshing() const { return center_.state.get().refreshing; }
    QString notice() const { return QString::fromStdString(center_.state.get().notice.value_or("")); }
    QList<SignInButtonValue> signInButtons() const;
    // Under the buttons while neither Google nor Outlook sign-in is set up; empty otherwise.
    QString signInNote() const;
    bool startNudges() const { return center_.state.get().settings.startNudges; }
    bool endNudges() const { return center_.state.get().settings.endNudges; }

    Q_INVOKABLE void connectLocal();
    Q_INVOKABLE void connectSignIn(const QString& kind);
    Q_INVOKABLE void reconnect(const QString& accountID);
    Q_INVOKABLE void cancelConnect() { center_.cancelConnect(); }
    Q_INVOKABLE void disconnect(const QString& accountID) { center_.disconnect(accountID.toStdString()); }
    Q_INVOKABLE void tryAgain() { center_.requestRefresh(); }
    Q_INVOKABLE void setCalendar(const QString& accountID, const QString& calendarID, bool selected);
    Q_INVOKABLE void setStartNudges(bool on) { center_.setStartNudges(on); }
    Q_INVOKABLE void setEndNudges(bool on) { center_.setEndNudges(on); }

signals:
    void changed();

private:
    void update();

    CalendarCenter& center_;
    QList<CalendarAccountValue> accounts_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
