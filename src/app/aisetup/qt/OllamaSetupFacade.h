// The QML face of the "Ollama (advanced)" section of the AI & cost tab and of its "Set up local
// AI" sheet: the local Ollama service's state, the recommended model's download with its
// progress, and the two choices that put that model into the Settings window's draft. Each
// showing of the sheet starts from a fresh check; closing it stops a running download. The
// download page opens in the desktop's browser; the choices go to the Settings window's draft
// (SettingsDraftEdit). Where the service does not answer, the runtime tells where its program
// is installed.
// Main thread; the loop, the client, the runtime, the desktop and the draft must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app/aisetup/SettingsDraftEdit.h"
#include "app/base/Subscriptions.h"
#include "app/writers/OllamaSetupSection.h"
#include "app/writers/OllamaWriterRuntime.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

class OllamaSetupFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.ollamaSetup.")
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QString serviceLine READ serviceLine NOTIFY changed)
    Q_PROPERTY(QString installedLine READ installedLine NOTIFY changed)
    Q_PROPERTY(QString addressCaption READ addressCaption CONSTANT)
    Q_PROPERTY(QString transcriptionCaption READ transcriptionCaption CONSTANT)
    Q_PROPERTY(bool pulling READ pulling NOTIFY changed)
    Q_PROPERTY(QString pullStatus READ pullStatus NOTIFY changed)
    // The completed fraction, or -1 while the service has not reported a total.
    Q_PROPERTY(double pullFraction READ pullFraction NOTIFY changed)
    Q_PROPERTY(bool recommendedReady READ recommendedReady NOTIFY changed)
    Q_PROPERTY(bool canRecheck READ canRecheck NOTIFY changed)
    Q_PROPERTY(bool canDownload READ canDownload NOTIFY changed)
    Q_PROPERTY(bool canChoose READ canChoose NOTIFY changed)
    Q_PROPERTY(QString downloadedModels READ downloadedModels NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(QString issue READ issue NOTIFY changed)

public:
    OllamaSetupFacade(MainLoop& loop, OllamaClient& client, const OllamaWriterRuntime& runtime, Desktop& desktop,
                      SettingsDraftEdit& draft, QObject* parent = nullptr);
    ~OllamaSetupFacade() override;

    bool isOpen() const { return section_ != nullptr; }
    bool checking() const { return state().checking; }
    bool running() const { return state().version.has_value(); }
    QString serviceLine() const;
    // "Installed at <path>." with the way to start its service, while the service does not answer.
    QString installedLine() const;
    QString addressCaption() const;
    // What transcription through Ollama is: experimental, its passages timed by upload piece.
    QString transcriptionCaption() const;
    bool pulling() const { return state().pulling; }
    QString pullStatus() const;
    double pullFraction() const;
    bool recommendedReady() const { return state().recommendedReady(); }
    bool canRecheck() const { return isOpen() && state().canRecheck(); }
    bool canDownload() const { return isOpen() && state().canDownload(); }
    bool canChoose() const { return isOpen() && state().canChoose(); }
    QString downloadedModels() const;
    // The confirmation of the last "Use for …" choice, or empty.
    QString notice() const;
    QString issue() const;

    // The sheet is shown: a fresh section checks the service.
    Q_INVOKABLE void shown();
    // The sheet is closed: its section and any download end.
    Q_INVOKABLE void closed();
    Q_INVOKABLE void recheck();
    Q_INVOKABLE void downloadModel();
    Q_INVOKABLE void cancelDownload();
    Q_INVOKABLE void openDownloadPage();
    Q_INVOKABLE void useForNotes();
    Q_INVOKABLE void useForTranscription();

signals:
    void changed();

private:
    const OllamaSetupSection::State& state() const;

    MainLoop& loop_;
    OllamaClient& client_;
    const OllamaWriterRuntime& runtime_;
    Desktop& desktop_;
    SettingsDraftEdit& draft_;
    Subscriptions subscriptions_;
    std::unique_ptr<OllamaSetupSection> section_;
};

}  // namespace nolt
