// The first run's QML face (App.onboarding): whether the window shows the first-run view instead
// of the library, the welcome screen or the setup flow with its step's counter, header and
// footer, the demo meeting's last failure, and the buttons' commands. Every property changes
// with changed().
//
// Threads: the main thread. The first run, its controller and the app model must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/onboarding/FirstRun.h"

namespace nolt {

class OnboardingFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.onboarding.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool showsSetup READ showsSetup NOTIFY changed)
    Q_PROPERTY(QString stepCounter READ stepCounter NOTIFY changed)
    Q_PROPERTY(QString stepSymbol READ stepSymbol NOTIFY changed)
    Q_PROPERTY(QString stepTitle READ stepTitle NOTIFY changed)
    Q_PROPERTY(QString stepText READ stepText NOTIFY changed)
    Q_PROPERTY(bool offersSkip READ offersSkip NOTIFY changed)
    Q_PROPERTY(bool offersBack READ offersBack NOTIFY changed)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY changed)
    // Empty while the demo meeting has not failed.
    Q_PROPERTY(QString demoError READ demoError NOTIFY changed)

public:
    OnboardingFacade(FirstRun& firstRun, const OnboardingController& onboarding, AppModel& model,
                     QObject* parent = nullptr);

    bool shown() const { return firstRun_.shown(); }
    bool showsSetup() const { return firstRun_.showsSetup(); }
    QString stepCounter() const { return QString::fromStdString(firstRun_.stepCounter()); }
    QString stepSymbol() const { return QString::fromStdString(firstRun_.header().symbol); }
    QString stepTitle() const { return QString::fromStdString(firstRun_.header().title); }
    QString stepText() const { return QString::fromStdString(firstRun_.header().text); }
    bool offersSkip() const { return firstRun_.offersSkip(); }
    bool offersBack() const { return firstRun_.offersBack(); }
    QString primaryTitle() const { return QString::fromStdString(firstRun_.primaryTitle()); }
    QString demoError() const;

    Q_INVOKABLE void openDemo() { firstRun_.openDemo(); }
    Q_INVOKABLE void setUpRecording() { firstRun_.setUpRecording(); }
    Q_INVOKABLE void skipWelcome() { firstRun_.skipWelcome(); }
    Q_INVOKABLE void back() { firstRun_.back(); }
    Q_INVOKABLE void next() { firstRun_.next(); }
    Q_INVOKABLE void skipSetup() { firstRun_.skipSetup(); }

signals:
    void changed();

private:
    FirstRun& firstRun_;
    const OnboardingController& onboarding_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
