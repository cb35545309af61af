// The QML face of the Settings window's privacy tab: the usage-count switch (UsageMetrics'
// enabled, changed through setEnabled), the line of the last accepted send, which follows
// UsageMetrics as it changes, the example line and the texts around it, and the privacy page,
// which opens in the desktop's browser only when the person asks. Main thread; the usage counts
// must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"

namespace nolt {

class Desktop;
class UsageMetrics;

class PrivacySettingsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.privacy.")
    Q_PROPERTY(bool sharing READ sharing WRITE setSharing NOTIFY changed)
    Q_PROPERTY(QString lastSentLine READ lastSentLine NOTIFY changed)
    Q_PROPERTY(QString exampleLine READ exampleLine CONSTANT)
    Q_PROPERTY(QString destination READ destination CONSTANT)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString switchTitle READ switchTitle CONSTANT)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(QString exampleHeading READ exampleHeading CONSTANT)
    Q_PROPERTY(QString linkTitle READ linkTitle CONSTANT)
    Q_PROPERTY(QString materialsHeading READ materialsHeading CONSTANT)
    Q_PROPERTY(QString materialsTitle READ materialsTitle CONSTANT)
    Q_PROPERTY(QString materialsCaption READ materialsCaption CONSTANT)

public:
    // `desktop` opens the privacy page in the browser.
    PrivacySettingsFacade(UsageMetrics& usage, Desktop& desktop, QObject* parent = nullptr);

    bool sharing() const;
    void setSharing(bool on);
    QString lastSentLine() const;
    QString exampleLine() const { return exampleLine_; }
    QString destination() const;
    QString heading() const;
    QString switchTitle() const;
    QString explanation() const;
    QString exampleHeading() const;
    QString linkTitle() const;
    QString materialsHeading() const;
    QString materialsTitle() const;
    QString materialsCaption() const;

    Q_INVOKABLE void openPrivacyPage();

signals:
    void changed();

private:
    UsageMetrics& usage_;
    Desktop& desktop_;
    QString exampleLine_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
