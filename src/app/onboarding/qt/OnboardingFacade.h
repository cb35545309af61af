// The first run's QML face (App.onboarding): whether the window shows the first-run view instead
// of the library, the welcome screen or the setup flow (flow), the demo meeting's last failure,
// the welcome screen's commands, and the recording setup sheet (sheet). Every property of its
// own changes with changed().
//
// Threads: the main thread. The first run, its controller, the sheet and the app model must
// outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/onboarding/FirstRun.h"
#include "app/onboarding/qt/RecordingSetupSheetFacade.h"
#include "app/onboarding/qt/SetupFlowFacade.h"

namespace nolt {

class OnboardingFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.onboarding.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool showsSetup READ showsSetup NOTIFY changed)
    // Empty while the demo meeting has not failed.
    Q_PROPERTY(QString demoError READ demoError NOTIFY changed)
    Q_PROPERTY(nolt::SetupFlowFacade* flow READ flow CONSTANT)
    Q_PROPERTY(nolt::RecordingSetupSheetFacade* sheet READ sheet CONSTANT)

public:
    OnboardingFacade(FirstRun& firstRun, const OnboardingController& onboarding, RecordingSetupSheet& sheet,
                     QObject* parent = nullptr);

    bool shown() const { return firstRun_.shown(); }
    bool showsSetup() const { return firstRun_.showsSetup(); }
    QString demoError() const;
    SetupFlowFacade* flow() { return &flow_; }
    RecordingSetupSheetFacade* sheet() { return &sheet_; }

    Q_INVOKABLE void openDemo() { firstRun_.openDemo(); }
    Q_INVOKABLE void setUpRecording() { firstRun_.setUpRecording(); }
    Q_INVOKABLE void skipWelcome() { firstRun_.skipWelcome(); }

signals:
    void changed();

private:
    FirstRun& firstRun_;
    const OnboardingController& onboarding_;
    SetupFlowFacade flow_;
    RecordingSetupSheetFacade sheet_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
