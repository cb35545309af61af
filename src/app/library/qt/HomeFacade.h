// The home screen's QML face (App.home): the recording banner, the store's notice, the
// unfinished meetings and the recent conversations (or the setup prompt; while the library is
// read, its loading state instead of either), with the commands of its buttons, among them
// opening the sample meeting: the demo already in the library, else a new one installed. Every scalar property changes
// with changed().
//
// Threads: the main thread. The window, the first run's controller and the calendar block must
// outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/calendar/qt/UpcomingMeetingsFacade.h"
#include "app/library/HomeScreen.h"
#include "app/library/MainWindow.h"
#include "app/library/qt/LibraryListModels.h"
#include "app/onboarding/OnboardingController.h"

namespace nolt {

class HomeFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.home.")
    // Empty while nothing records.
    Q_PROPERTY(QString recordingBanner READ recordingBanner NOTIFY changed)
    Q_PROPERTY(QString recordingMeetingID READ recordingMeetingID NOTIFY changed)
    Q_PROPERTY(QString recoveryNotice READ recoveryNotice NOTIFY changed)
    Q_PROPERTY(bool commandsEnabled READ commandsEnabled NOTIFY changed)
    Q_PROPERTY(nolt::HomeRowListModel* attention READ attention CONSTANT)
    Q_PROPERTY(bool showsAllUnfinished READ showsAllUnfinished NOTIFY changed)
    Q_PROPERTY(nolt::HomeRowListModel* recent READ recent CONSTANT)
    Q_PROPERTY(bool showsSetupPrompt READ showsSetupPrompt NOTIFY changed)
    // The library is still being read: "Loading meetings…" in place of the recent ones.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // Today's calendar meetings.
    Q_PROPERTY(nolt::UpcomingMeetingsFacade* upcoming READ upcoming CONSTANT)
    // The last failure to open the sample meeting; empty when none.
    Q_PROPERTY(QString demoError READ demoError NOTIFY changed)

public:
    HomeFacade(MainWindow& window, OnboardingController& onboarding, UpcomingMeetingsFacade& upcoming,
               QObject* parent = nullptr);

    QString recordingBanner() const;
    QString recordingMeetingID() const;
    QString recoveryNotice() const;
    bool commandsEnabled() const { return window_.newMeetingEnabled(); }
    HomeRowListModel* attention() { return &attention_; }
    bool showsAllUnfinished() const { return showsAllUnfinished_; }
    HomeRowListModel* recent() { return &recent_; }
    UpcomingMeetingsFacade* upcoming() { return &upcoming_; }
    bool showsSetupPrompt() const {
        return HomeScreen::showsSetupPrompt(loading_, recent_.rowCount() > 0,
                                            window_.model().audioCheckReceipt.get().has_value());
    }
    bool loading() const { return loading_; }
    QString demoError() const;

    Q_INVOKABLE void newMeeting() { window_.newMeeting(); }
    Q_INVOKABLE void importRecording() { window_.importRecordings(); }
    Q_INVOKABLE void openMeeting(const QString& meetingID);
    Q_INVOKABLE void seeAllUnfinished();
    Q_INVOKABLE void openPeople();
    Q_INVOKABLE void openReviewedFollowUps();
    Q_INVOKABLE void openProjectHistory() { window_.openProjectHistory(); }
    Q_INVOKABLE void openLibraryAsk();
    Q_INVOKABLE void openRecordingSetup();
    Q_INVOKABLE void exploreSample();

signals:
    void changed();

private:
    void refresh();

    MainWindow& window_;
    OnboardingController& onboarding_;
    UpcomingMeetingsFacade& upcoming_;
    HomeScreen home_;
    HomeRowListModel attention_;
    HomeRowListModel recent_;
    bool showsAllUnfinished_ = false;
    bool loading_ = false;
    Subscriptions subscriptions_;
};

}  // namespace nolt
