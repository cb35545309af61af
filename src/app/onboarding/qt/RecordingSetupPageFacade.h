// The recording setup page's QML face (App.settings.recordingSetup): whether it is up, the
// texts of its header, error banner, devices (with the microphone's choice, through `check`),
// transcription (with the system speech model's row), sources and audio check cards and
// footer, the audio check sheet's face, and their commands. Whether the page and its check
// sheet are up changes with openChanged(); every other property changes with changed(), on any
// change of the app model's setup, route, check or recording state, of the settings, of the
// system speech model or of the whisper model's preparation.
//
// Threads: the main thread. The page model and the desktop must outlive it.
#pragma once

#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/aisetup/qt/SystemSpeechRowFacade.h"
#include "app/base/Subscriptions.h"
#include "app/onboarding/RecordingSetupPageModel.h"
#include "app/onboarding/qt/CaptureDiagnosticFacade.h"
#include "app/onboarding/qt/SetupButtonValue.h"
#include "app/onboarding/qt/SetupEngineRowValue.h"
#include "app/onboarding/qt/SetupFlowFacade.h"
#include "app/onboarding/qt/SetupSourceRowValue.h"

namespace nolt {

class RecordingSetupPageFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.recordingSetup.")
    // Their own signal: a page that opens must not rebuild its rows in the same pass, which Qt's
    // layouts do not survive while the sheet lays itself out.
    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    // No recording runs, starts or stops, so the page may open.
    Q_PROPERTY(bool canOpen READ checkEnabled NOTIFY changed)
    Q_PROPERTY(bool checkOpen READ checkOpen NOTIFY openChanged)
    // The microphone's choice in the devices card.
    Q_PROPERTY(nolt::SetupFlowFacade* check READ check CONSTANT)
    Q_PROPERTY(nolt::CaptureDiagnosticFacade* audioCheck READ audioCheck CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString recheckTitle READ recheckTitle CONSTANT)
    Q_PROPERTY(QString recheckHelp READ recheckHelp CONSTANT)
    Q_PROPERTY(QString errorBanner READ errorBanner NOTIFY changed)
    Q_PROPERTY(QString errorHint READ errorHint CONSTANT)
    Q_PROPERTY(QString devicesTitle READ devicesTitle CONSTANT)
    Q_PROPERTY(QString captureModeQuestion READ captureModeQuestion CONSTANT)
    Q_PROPERTY(bool otherDevice READ otherDevice NOTIFY changed)
    Q_PROPERTY(QString rememberTitle READ rememberTitle CONSTANT)
    Q_PROPERTY(bool rememberChoice READ rememberChoice NOTIFY changed)
    Q_PROPERTY(QString devicesCaption READ devicesCaption CONSTANT)
    Q_PROPERTY(QString microphoneLine READ microphoneLine NOTIFY changed)
    Q_PROPERTY(QString playbackLine READ playbackLine NOTIFY changed)
    Q_PROPERTY(QString routeAdvice READ routeAdvice NOTIFY changed)
    Q_PROPERTY(QString headsetNote READ headsetNote NOTIFY changed)
    Q_PROPERTY(QString transcriptionTitle READ transcriptionTitle CONSTANT)
    Q_PROPERTY(QString transcriptionCaption READ transcriptionCaption CONSTANT)
    Q_PROPERTY(QList<nolt::SetupEngineRowValue> engines READ engines NOTIFY changed)
    // The system speech model's row, shown while it is the chosen transcription.
    Q_PROPERTY(nolt::SystemSpeechRowFacade* speechModelRow READ speechModelRow CONSTANT)
    Q_PROPERTY(QString modelStatus READ modelStatus NOTIFY changed)
    // "none", "ready", "busy", "progress" or "failed".
    Q_PROPERTY(QString modelIndicator READ modelIndicator NOTIFY changed)
    Q_PROPERTY(double modelFraction READ modelFraction NOTIFY changed)
    Q_PROPERTY(QString prepareButton READ prepareButton NOTIFY changed)
    Q_PROPERTY(bool prepareEnabled READ prepareEnabled NOTIFY changed)
    Q_PROPERTY(QString otherProviderNote READ otherProviderNote NOTIFY changed)
    Q_PROPERTY(QList<nolt::SetupSourceRowValue> sources READ sources NOTIFY changed)
    Q_PROPERTY(QString checkTitle READ checkTitle NOTIFY changed)
    Q_PROPERTY(bool checkPassed READ checkPassed NOTIFY changed)
    Q_PROPERTY(QString checkButton READ checkButton NOTIFY changed)
    Q_PROPERTY(bool checkEnabled READ checkEnabled NOTIFY changed)
    Q_PROPERTY(QString checkDescription READ checkDescription NOTIFY changed)
    Q_PROPERTY(QString checkHint READ checkHint NOTIFY changed)
    Q_PROPERTY(QString footerCaption READ footerCaption CONSTANT)
    // The last is the prominent one; `action` is press()'s argument.
    Q_PROPERTY(QList<nolt::SetupButtonValue> footer READ footer NOTIFY changed)

public:
    RecordingSetupPageFacade(RecordingSetupPageModel& page, Desktop& desktop, QObject* parent = nullptr);

    bool open() const { return page_.open.get(); }
    bool checkOpen() const { return page_.checkOpen.get(); }
    SetupFlowFacade* check() { return &check_; }
    CaptureDiagnosticFacade* audioCheck() { return &audioCheck_; }
    QString title() const;
    QString subtitle() const;
    QString recheckTitle() const;
    QString recheckHelp() const;
    QString errorBanner() const;
    QString errorHint() const;
    QString devicesTitle() const;
    QString captureModeQuestion() const;
    bool otherDevice() const;
    QString rememberTitle() const;
    bool rememberChoice() const { return page_.model().rememberRecordingChoice.get(); }
    QString devicesCaption() const;
    QString microphoneLine() const;
    QString playbackLine() const;
    QString routeAdvice() const;
    QString headsetNote() const;
    QString transcriptionTitle() const;
    QString transcriptionCaption() const;
    QList<SetupEngineRowValue> engines() const;
    SystemSpeechRowFacade* speechModelRow() { return &speechRow_; }
    QString modelStatus() const;
    QString modelIndicator() const;
    double modelFraction() const;
    QString prepareButton() const;
    bool prepareEnabled() const { return shown().prepareEnabled(); }
    QString otherProviderNote() const;
    QList<SetupSourceRowValue> sources() const;
    QString checkTitle() const;
    bool checkPassed() const { return shown().checkPassed(); }
    QString checkButton() const;
    bool checkEnabled() const { return shown().checkEnabled(); }
    QString checkDescription() const;
    QString checkHint() const;
    QString footerCaption() const;
    QList<SetupButtonValue> footer() const;

    Q_INVOKABLE void show() { page_.show(); }
    Q_INVOKABLE void refresh() { page_.refresh(); }
    Q_INVOKABLE void chooseOtherDevice(bool otherDevice);
    Q_INVOKABLE void setRememberChoice(bool remember) { page_.setRememberChoice(remember); }
    Q_INVOKABLE void chooseEngine(int index);
    Q_INVOKABLE void prepareWhisper() { page_.prepareWhisper(); }
    Q_INVOKABLE void openCheck() { page_.openCheck(); }
    Q_INVOKABLE void closeCheck() { page_.closeCheck(); }
    Q_INVOKABLE void press(int action);
    Q_INVOKABLE void close() { page_.close(); }

signals:
    void changed();
    void openChanged();

private:
    // The page as of the last change, built on its first read after it: one change makes every
    // getter read the page at once.
    const RecordingSetupPage& shown() const;

    RecordingSetupPageModel& page_;
    mutable std::optional<RecordingSetupPage> shown_;
    SetupFlowFacade check_;
    CaptureDiagnosticFacade audioCheck_;
    SystemSpeechRowFacade speechRow_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
