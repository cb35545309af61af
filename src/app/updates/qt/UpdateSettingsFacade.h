// The QML face of the update settings section: the version line, the last check and its
// problem, the waiting message, whether updates are on (or why not), the three switches and
// "Check for Updates…", all following the updater's published state. The relative time of the
// last check is written afresh every minute. Main thread; the updater must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/updates/UpdateSettingsText.h"

namespace nolt {

class AppUpdater;
class Clock;

class UpdateSettingsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.updates.")
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    Q_PROPERTY(bool updatesOn READ updatesOn NOTIFY changed)
    Q_PROPERTY(QString offReason READ offReason NOTIFY changed)
    Q_PROPERTY(QString lastCheckLine READ lastCheckLine NOTIFY changed)
    Q_PROPERTY(QString problemLine READ problemLine NOTIFY changed)
    Q_PROPERTY(QString waitingMessage READ waitingMessage NOTIFY changed)
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY changed)
    Q_PROPERTY(bool automaticallyChecks READ automaticallyChecks WRITE setAutomaticallyChecks NOTIFY changed)
    Q_PROPERTY(bool automaticallyDownloads READ automaticallyDownloads WRITE setAutomaticallyDownloads NOTIFY changed)
    Q_PROPERTY(QString downloadsTitle READ downloadsTitle CONSTANT)
    Q_PROPERTY(bool downloadsEnabled READ downloadsEnabled NOTIFY changed)
    Q_PROPERTY(bool downloadsChecked READ downloadsChecked NOTIFY changed)
    Q_PROPERTY(QString downloadsNote READ downloadsNote NOTIFY changed)
    Q_PROPERTY(bool betaUpdates READ betaUpdates WRITE setBetaUpdates NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)

public:
    UpdateSettingsFacade(AppUpdater& updater, const Clock& clock, QString version, QString build, QString locale,
                         QObject* parent = nullptr);

    QString versionLine() const { return versionLine_; }
    bool updatesOn() const;
    QString offReason() const;
    QString lastCheckLine() const;
    QString problemLine() const;
    QString waitingMessage() const;
    // The button: enabled while updates are off (it says why), else while a check may start.
    bool canCheck() const;
    bool automaticallyChecks() const;
    void setAutomaticallyChecks(bool on);
    bool automaticallyDownloads() const;
    void setAutomaticallyDownloads(bool on);
    // The background-download switch as shown: its title, enabling, check mark and note.
    QString downloadsTitle() const;
    bool downloadsEnabled() const;
    bool downloadsChecked() const;
    QString downloadsNote() const;
    bool betaUpdates() const;
    void setBetaUpdates(bool on);
    QString explanation() const;

    Q_INVOKABLE void checkForUpdates();

signals:
    void changed();

private:
    UpdateSettingsText::DownloadSwitch downloadSwitch() const;

    AppUpdater& updater_;
    const Clock& clock_;
    QString versionLine_;
    QString locale_;
    QTimer minute_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
