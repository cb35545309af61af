// The setup flow's QML face (App.onboarding.flow for the first run, App.onboarding.sheet.flow
// for the recording setup sheet): the step shown, its texts and status lines, the audio check
// step's banner, countdown, notices and track cards, the footer's buttons, and their commands.
// Every property changes with changed(), on any change of the app model's setup or check state
// or of the host's step.
//
// Threads: the main thread. The flow model and the app model must outlive it.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "app/base/Subscriptions.h"
#include "app/onboarding/SetupFlowModel.h"
#include "app/onboarding/qt/CheckCardValue.h"
#include "app/onboarding/qt/CheckLineValue.h"
#include "app/onboarding/qt/SetupButtonValue.h"

namespace nolt {

class SetupFlowFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.onboarding.")
    Q_PROPERTY(QString step READ step NOTIFY changed)
    Q_PROPERTY(QString counter READ counter NOTIFY changed)
    // One per step, true for the step shown.
    Q_PROPERTY(QList<bool> dots READ dots NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool messageIsError READ messageIsError NOTIFY changed)
    Q_PROPERTY(QString headerSymbol READ headerSymbol NOTIFY changed)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    Q_PROPERTY(bool showsCaptureMode READ showsCaptureMode NOTIFY changed)
    Q_PROPERTY(bool otherDevice READ otherDevice NOTIFY changed)
    Q_PROPERTY(bool rememberChoice READ rememberChoice NOTIFY changed)
    Q_PROPERTY(QString deviceStatus READ deviceStatus NOTIFY changed)
    Q_PROPERTY(bool deviceGood READ deviceGood NOTIFY changed)
    Q_PROPERTY(QString deviceSymbol READ deviceSymbol NOTIFY changed)
    Q_PROPERTY(QString deviceNote READ deviceNote NOTIFY changed)
    // The sound server's inputs by name; the index of the default one, or -1.
    Q_PROPERTY(QStringList inputNames READ inputNames NOTIFY changed)
    Q_PROPERTY(int inputIndex READ inputIndex NOTIFY changed)
    Q_PROPERTY(bool inputEnabled READ inputEnabled NOTIFY changed)
    Q_PROPERTY(QString transcriptionWarning READ transcriptionWarning NOTIFY changed)
    Q_PROPERTY(QString transcriptionLine READ transcriptionLine NOTIFY changed)
    Q_PROPERTY(QString checkBanner READ checkBanner NOTIFY changed)
    Q_PROPERTY(QString checkBannerSymbol READ checkBannerSymbol NOTIFY changed)
    Q_PROPERTY(QString checkBannerTone READ checkBannerTone NOTIFY changed)
    Q_PROPERTY(QString checkCountdown READ checkCountdown NOTIFY changed)
    Q_PROPERTY(QString checkRunButton READ checkRunButton NOTIFY changed)
    Q_PROPERTY(bool checkRunEnabled READ checkRunEnabled NOTIFY changed)
    Q_PROPERTY(QList<nolt::CheckLineValue> checkLines READ checkLines NOTIFY changed)
    Q_PROPERTY(QList<nolt::CheckCardValue> checkCards READ checkCards NOTIFY changed)
    Q_PROPERTY(bool offersSkip READ offersSkip NOTIFY changed)
    Q_PROPERTY(bool offersBack READ offersBack NOTIFY changed)
    Q_PROPERTY(bool offersDecideLater READ offersDecideLater NOTIFY changed)
    Q_PROPERTY(QList<nolt::SetupButtonValue> buttons READ buttons NOTIFY changed)
    Q_PROPERTY(QString captureModeQuestion READ captureModeQuestion CONSTANT)
    Q_PROPERTY(QString rememberTitle READ rememberTitle CONSTANT)
    Q_PROPERTY(QString rememberCaption READ rememberCaption CONSTANT)
    Q_PROPERTY(QString localNote READ localNote CONSTANT)

public:
    // `watchHost` subscribes to the host's step.
    SetupFlowFacade(SetupFlowModel& flow, const std::function<Subscription(std::function<void()>)>& watchHost,
                    QObject* parent = nullptr);

    QString step() const;
    QString counter() const;
    QList<bool> dots() const;
    QString message() const;
    bool messageIsError() const;
    QString headerSymbol() const;
    QString headerTitle() const;
    QString headerText() const;
    bool showsCaptureMode() const { return flow_.flow().showsCaptureMode(); }
    bool otherDevice() const { return flow_.captureMode() == MeetingCaptureMode::otherDevice; }
    bool rememberChoice() const { return flow_.rememberChoice(); }
    // The microphone or system-audio step's status line.
    QString deviceStatus() const;
    bool deviceGood() const;
    QString deviceSymbol() const;
    QString deviceNote() const;
    QStringList inputNames() const;
    int inputIndex() const;
    bool inputEnabled() const { return flow_.canChooseInput(); }
    QString transcriptionWarning() const;
    QString transcriptionLine() const;
    // The verdict's line; its tone is "confirmed", "caution" or "secondary".
    QString checkBanner() const;
    QString checkBannerSymbol() const;
    QString checkBannerTone() const;
    QString checkCountdown() const;
    QString checkRunButton() const;
    bool checkRunEnabled() const { return flow_.check().runEnabled(); }
    // The error group, then the report's notices.
    QList<CheckLineValue> checkLines() const;
    // At most two: the microphone's, then the call audio's.
    QList<CheckCardValue> checkCards() const;
    bool offersSkip() const { return flow_.flow().offersSkip(); }
    bool offersBack() const { return flow_.flow().offersBack(); }
    bool offersDecideLater() const { return flow_.flow().offersDecideLater(); }
    // The last is the prominent one.
    QList<SetupButtonValue> buttons() const;
    QString captureModeQuestion() const;
    QString rememberTitle() const;
    QString rememberCaption() const;
    QString localNote() const;

    Q_INVOKABLE void press(int action);
    Q_INVOKABLE void back() { flow_.back(); }
    Q_INVOKABLE void skip() { flow_.skip(); }
    Q_INVOKABLE void decideLater() { flow_.decideLater(); }
    Q_INVOKABLE void refresh() { flow_.refresh(); }
    Q_INVOKABLE void chooseOtherDevice(bool otherDevice);
    Q_INVOKABLE void setRememberChoice(bool remember) { flow_.setRememberChoice(remember); }
    Q_INVOKABLE void chooseInput(int index);
    Q_INVOKABLE void runCheck() { flow_.runCheck(); }
    Q_INVOKABLE void stopCheck() { flow_.stopCheck(); }
    // "microphone" or "system".
    Q_INVOKABLE void playTrack(const QString& source);

signals:
    void changed();

private:
    SetupFlowModel& flow_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
