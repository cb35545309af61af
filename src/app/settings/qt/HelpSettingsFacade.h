// The QML face of the Help tab's own rows beside its links: "Show Diagnostic Logs" (the log is
// flushed, then its newest file is shown in the file manager), "Show the welcome and setup
// again" (off while a meeting is recorded), "Open the demo meeting", and the speech engine
// comparison: the engine and sample pickers, "Run sample transcription" (off while a comparison
// runs or a meeting is recorded), its progress, result line and recognized text, which belong
// to the benchmark and outlive the window. The engine is preset from the transcription choice
// each time the window is shown. Main thread; the benchmark, the app model and the actions must
// outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/settings/HelpActions.h"
#include "app/speech/SpeechBenchmarkEngine.h"
#include "app/speech/SpeechBenchmarkFixture.h"
#include "core/async/TaskScope.h"

namespace nolt {

class AppModel;
class MainLoop;
class ModelChoice;
class SpeechBenchmark;

class HelpSettingsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.helpRows.")
    Q_PROPERTY(bool canRestartWelcome READ canRestartWelcome NOTIFY changed)
    Q_PROPERTY(QStringList engines READ engines CONSTANT)
    Q_PROPERTY(int engineIndex READ engineIndex WRITE setEngineIndex NOTIFY changed)
    Q_PROPERTY(QStringList samples READ samples CONSTANT)
    Q_PROPERTY(int sampleIndex READ sampleIndex WRITE setSampleIndex NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(bool canRun READ canRun NOTIFY changed)
    Q_PROPERTY(QString result READ result NOTIFY changed)
    Q_PROPERTY(QString transcript READ transcript NOTIFY changed)
    Q_PROPERTY(QString logsTitle READ logsTitle CONSTANT)
    Q_PROPERTY(QString logsCaption READ logsCaption CONSTANT)
    Q_PROPERTY(QString welcomeHeading READ welcomeHeading CONSTANT)
    Q_PROPERTY(QString restartWelcomeTitle READ restartWelcomeTitle CONSTANT)
    Q_PROPERTY(QString demoTitle READ demoTitle CONSTANT)
    Q_PROPERTY(QString demoCaption READ demoCaption CONSTANT)
    Q_PROPERTY(QString compareHeading READ compareHeading CONSTANT)
    Q_PROPERTY(QString engineLabel READ engineLabel CONSTANT)
    Q_PROPERTY(QString sampleLabel READ sampleLabel CONSTANT)
    Q_PROPERTY(QString runTitle READ runTitle CONSTANT)
    Q_PROPERTY(QString runningText READ runningText CONSTANT)
    Q_PROPERTY(QString transcriptTitle READ transcriptTitle CONSTANT)
    Q_PROPERTY(QString compareCaption READ compareCaption CONSTANT)

public:
    // `actions` does what the rows ask beyond the tab.
    HelpSettingsFacade(MainLoop& loop, SpeechBenchmark& benchmark, AppModel& model, HelpActions& actions,
                       QObject* parent = nullptr);

    bool canRestartWelcome() const;
    QStringList engines() const;
    int engineIndex() const;
    void setEngineIndex(int index);
    QStringList samples() const;
    int sampleIndex() const;
    void setSampleIndex(int index);
    bool running() const;
    bool canRun() const;
    QString result() const;
    QString transcript() const;

    QString logsTitle() const { return QStringLiteral("Show Diagnostic Logs"); }
    QString logsCaption() const;
    QString welcomeHeading() const { return QStringLiteral("Welcome and demo"); }
    QString restartWelcomeTitle() const { return QStringLiteral("Show the welcome and setup again"); }
    QString demoTitle() const { return QStringLiteral("Open the demo meeting"); }
    QString demoCaption() const;
    QString compareHeading() const { return QStringLiteral("Compare speech engines"); }
    QString engineLabel() const { return QStringLiteral("Engine"); }
    QString sampleLabel() const { return QStringLiteral("Sample"); }
    QString runTitle() const { return QStringLiteral("Run sample transcription"); }
    QString runningText() const { return QStringLiteral("Transcribing sample\u2026"); }
    QString transcriptTitle() const { return QStringLiteral("Recognized sample text"); }
    QString compareCaption() const;

    // The window is shown: the engine follows the transcription choice when it names one.
    void presetEngine(const ModelChoice& transcription);

    Q_INVOKABLE void revealLogs();
    Q_INVOKABLE void restartWelcome();
    Q_INVOKABLE void openDemo();
    Q_INVOKABLE void run();

signals:
    void changed();

private:
    SpeechBenchmark& benchmark_;
    AppModel& model_;
    HelpActions& actions_;
    std::vector<SpeechBenchmarkEngine> offered_;
    SpeechBenchmarkEngine engine_;
    SpeechBenchmarkFixture sample_ = SpeechBenchmarkFixture::synthetic;
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
