// The audio check sheet's QML face (App.settings.recordingSetup.audioCheck): what the sheet
// shows as CaptureDiagnosticPresenter lays it out for the setup's capture mode, the sheet's own
// state (whether the technical details were copied, whether the sound settings could not be
// opened), and its commands: start, stop early, play a test track, open the sound settings,
// copy the technical details. Every property changes with changed(), on any change of the app
// model's check, route, receipt, capture mode or recording state, or of the sheet's own state.
//
// Threads: the main thread. The page model and the desktop must outlive it.
#pragma once

#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/onboarding/RecordingSetupPageModel.h"
#include "app/onboarding/qt/DiagnosticCardValue.h"
#include "app/onboarding/qt/DiagnosticTrackValue.h"
#include "core/text/DateFormatter.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

class CaptureDiagnosticFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.recordingSetup.audioCheck.")
    // "notRun", "running", "result" or "error".
    Q_PROPERTY(QString screen READ screen NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    // The input, the output and the route's advice.
    Q_PROPERTY(QStringList routeLines READ routeLines NOTIFY changed)
    // While running; empty otherwise, when the start button shows instead.
    Q_PROPERTY(QString countdown READ countdown NOTIFY changed)
    Q_PROPERTY(QString startButton READ startButton NOTIFY changed)
    Q_PROPERTY(bool startEnabled READ startEnabled NOTIFY changed)
    Q_PROPERTY(bool showsInstructions READ showsInstructions NOTIFY changed)
    // "Last check passed " and the remembered check's date; empty without one.
    Q_PROPERTY(QString lastPassed READ lastPassed NOTIFY changed)
    Q_PROPERTY(QString lastPassedNote READ lastPassedNote CONSTANT)
    Q_PROPERTY(QString speak READ speak NOTIFY changed)
    Q_PROPERTY(QString play READ play NOTIFY changed)
    Q_PROPERTY(QString after READ after NOTIFY changed)
    Q_PROPERTY(QString liveCounts READ liveCounts NOTIFY changed)
    // The start error's card, none or one.
    Q_PROPERTY(QList<nolt::DiagnosticCardValue> errorCards READ errorCards NOTIFY changed)
    Q_PROPERTY(bool showsReport READ showsReport NOTIFY changed)
    // The report's route card, none or one, shown above the engine line.
    Q_PROPERTY(QList<nolt::DiagnosticCardValue> routeCards READ routeCards NOTIFY changed)
    Q_PROPERTY(QString engineLine READ engineLine NOTIFY changed)
    Q_PROPERTY(bool engineLineIsNotice READ engineLineIsNotice NOTIFY changed)
    Q_PROPERTY(bool summaryPassed READ summaryPassed NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QList<nolt::DiagnosticTrackValue> tracks READ tracks NOTIFY changed)
    // The dropped-buffers and stream cards, in that order, each when it applies.
    Q_PROPERTY(QList<nolt::DiagnosticCardValue> reportCards READ reportCards NOTIFY changed)
    // Empty when nothing needs support.
    Q_PROPERTY(QString copyButton READ copyButton NOTIFY changed)
    Q_PROPERTY(bool settingsError READ settingsError NOTIFY changed)
    Q_PROPERTY(QString settingsErrorTitle READ settingsErrorTitle CONSTANT)
    Q_PROPERTY(QString settingsErrorMessage READ settingsErrorMessage CONSTANT)

public:
    CaptureDiagnosticFacade(RecordingSetupPageModel& page, Desktop& desktop, QObject* parent = nullptr);

    QString screen() const;
    QString title() const;
    QString description() const;
    QStringList routeLines() const;
    QString countdown() const;
    QString startButton() const;
    bool startEnabled() const { return shown().startEnabled(); }
    bool showsInstructions() const { return shown().instructions().has_value(); }
    QString lastPassed() const;
    QString lastPassedNote() const;
    QString speak() const;
    QString play() const;
    QString after() const;
    QString liveCounts() const;
    QList<DiagnosticCardValue> errorCards() const;
    bool showsReport() const { return shown().report().has_value(); }
    QList<DiagnosticCardValue> routeCards() const;
    QString engineLine() const;
    bool engineLineIsNotice() const;
    bool summaryPassed() const;
    QString summary() const;
    QList<DiagnosticTrackValue> tracks() const;
    QList<DiagnosticCardValue> reportCards() const;
    QString copyButton() const;
    bool settingsError() const { return settingsError_; }
    QString settingsErrorTitle() const;
    QString settingsErrorMessage() const;

    // The sheet is on screen: the devices are read again. Called after the pass that opened
    // it, since the page's rows rebuilt within it would break the layouts laying the sheet out.
    Q_INVOKABLE void appeared() { page_.refresh(); }
    // Starts the check; the details count as not copied again.
    Q_INVOKABLE void start();
    Q_INVOKABLE void stopEarly() { page_.model().stopCaptureDiagnostic(); }
    // Plays the test track of "microphone" or "system", or stops it when it plays.
    Q_INVOKABLE void playTrack(const QString& source);
    // Opens the sound settings for a settings button's section.
    Q_INVOKABLE void openSettings(const QString& section);
    Q_INVOKABLE void dismissSettingsError();
    Q_INVOKABLE void copyTechnicalDetails();

signals:
    void changed();

private:
    // The sheet as of the last change, built on its first read after it.
    const CaptureDiagnosticPresenter& shown() const;
    void update();

    RecordingSetupPageModel& page_;
    Desktop& desktop_;
    DateFormatter dates_;
    bool copied_ = false;
    bool settingsError_ = false;
    mutable std::optional<CaptureDiagnosticPresenter> shown_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
