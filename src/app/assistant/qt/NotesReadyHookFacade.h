// The QML face of the Assistant tab's "Scripts" section: the switch that runs a script when a
// meeting's notes are ready, the script chosen among the hooks folder's programs (a saved name
// stays offered while it is missing), the listing's state, the last run's outcome and the
// folder opened in the file manager. Main thread; the hook must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <vector>

#include "app/base/Subscriptions.h"
#include "core/async/TaskScope.h"

namespace nolt {

class Desktop;
class MainLoop;
class NotesReadyHook;

class NotesReadyHookFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.assistant.hooks.")
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    // "Choose a script…" first, then the names offered.
    Q_PROPERTY(QStringList choices READ choices NOTIFY changed)
    Q_PROPERTY(int choiceIndex READ choiceIndex WRITE setChoiceIndex NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString lastRun READ lastRun NOTIFY changed)
    Q_PROPERTY(bool lastRunFailed READ lastRunFailed NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QString folder READ folder CONSTANT)

public:
    // `desktop` opens the hook's folder in the file manager.
    NotesReadyHookFacade(NotesReadyHook& hook, MainLoop& loop, Desktop& desktop, QObject* parent = nullptr);

    bool enabled() const;
    void setEnabled(bool on);
    QStringList choices() const;
    int choiceIndex() const;
    void setChoiceIndex(int index);
    QString status() const;
    QString lastRun() const;
    bool lastRunFailed() const;
    bool running() const;
    QString folder() const;

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openFolder();

signals:
    void changed();

private:
    std::vector<std::string> offered() const;

    NotesReadyHook& hook_;
    Desktop& desktop_;
    std::vector<std::string> available_;
    bool loaded_ = false;
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
