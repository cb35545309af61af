// The QML face of the assistant setup sheet: the client picker with what detection found, the
// configuration text with its copy button and the instruction for the chosen client, the
// connection test, and where the helper program is. Main thread; the model and the request
// service must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"

namespace nolt {

class Desktop;
class AssistantRequestService;
class AssistantSetupModel;
class LibrarySearchService;
class MainLoop;
class MeetingStore;

class AssistantSetupFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.assistant.setup.")
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    // Whether meeting materials go with what the assistant reads.
    Q_PROPERTY(QString materialsText READ materialsText NOTIFY changed)
    Q_PROPERTY(QStringList clients READ clients CONSTANT)
    Q_PROPERTY(int clientIndex READ clientIndex WRITE setClientIndex NOTIFY changed)
    Q_PROPERTY(QString detectionText READ detectionText NOTIFY changed)
    Q_PROPERTY(QString snippetHeading READ snippetHeading NOTIFY changed)
    Q_PROPERTY(QString instruction READ instruction NOTIFY changed)
    Q_PROPERTY(QString snippet READ snippet NOTIFY changed)
    Q_PROPERTY(QString copyTitle READ copyTitle NOTIFY changed)
    Q_PROPERTY(bool testRunning READ testRunning NOTIFY changed)
    // "idle", "passed" or "failed" while not running.
    Q_PROPERTY(QString testState READ testState NOTIFY changed)
    Q_PROPERTY(QString testText READ testText NOTIFY changed)
    Q_PROPERTY(QString helperPath READ helperPath NOTIFY changed)
    Q_PROPERTY(QString locationWarning READ locationWarning NOTIFY changed)
    Q_PROPERTY(bool canWriteConfiguration READ canWriteConfiguration NOTIFY changed)
    Q_PROPERTY(QString writeTitle READ writeTitle NOTIFY changed)
    Q_PROPERTY(QString editCaption READ editCaption NOTIFY changed)
    Q_PROPERTY(QString written READ written NOTIFY changed)
    Q_PROPERTY(bool canRebuild READ canRebuild CONSTANT)
    Q_PROPERTY(QString rebuildState READ rebuildState NOTIFY changed)

public:
    // `desktop` shows the helper in the file manager; `search` keeps the library's index the helper
    // reads (none: nothing to rebuild).
    AssistantSetupFacade(MainLoop& loop, AssistantSetupModel& model, AssistantRequestService& requests,
                         const MeetingStore& store, LibrarySearchService* search, Desktop& desktop,
                         QObject* parent = nullptr);

    QString headerText() const;
    QString materialsText() const;
    QStringList clients() const;
    int clientIndex() const;
    void setClientIndex(int index);
    QString detectionText() const;
    QString snippetHeading() const;
    QString instruction() const;
    QString snippet() const;
    QString copyTitle() const;
    bool testRunning() const;
    QString testState() const;
    QString testText() const;
    QString helperPath() const;
    bool canWriteConfiguration() const;
    QString writeTitle() const;
    QString editCaption() const;
    QString locationWarning() const;
    QString written() const;
    bool canRebuild() const { return search_ != nullptr; }
    // Empty, "Rebuilding…", then how it went.
    QString rebuildState() const { return rebuildState_; }

    // The sheet was opened.
    Q_INVOKABLE void opened();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void runTest();
    Q_INVOKABLE void revealHelper();
    Q_INVOKABLE void writeConfiguration();
    // Rebuilds the whole search index on its worker; returns at once.
    Q_INVOKABLE void rebuildIndex();

signals:
    void changed();

private:
    AssistantSetupModel& model_;
    AssistantRequestService& requests_;
    const MeetingStore& store_;
    Task<void> rebuilding();

    LibrarySearchService* search_;
    Desktop& desktop_;
    QString rebuildState_;
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
