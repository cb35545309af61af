// The QML face of the AI setup model for the chooser and its boundary card: the three path rows
// (name, title, promise, whether it stays local, in use, open, recommended), the open path, the
// card's two zones and its accessible sentence, and the faces of the subscription and API key
// panels. The chooser is
// embedded in the Settings window's AI & cost tab and, in compact form, by the first run.
// Main thread; the model must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QList>

#include <QtQml/qqmlregistration.h>

#include "app/aisetup/qt/AIHealthValue.h"
#include "app/aisetup/qt/AIPathValue.h"
#include "app/base/Subscriptions.h"

namespace nolt {

class AISetupModel;
class Desktop;
class APIKeyPanelFacade;
class PrivateSetupFacade;
class SettingsTabOpener;
class SubscriptionPanelFacade;
class SystemSpeechModel;
class SystemSpeechRowFacade;

class AISetupFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.aiSetup.")
    Q_MOC_INCLUDE("APIKeyPanelFacade.h")
    Q_MOC_INCLUDE("PrivateSetupFacade.h")
    Q_MOC_INCLUDE("SubscriptionPanelFacade.h")
    Q_MOC_INCLUDE("SystemSpeechRowFacade.h")
    Q_PROPERTY(QList<nolt::AIPathValue> rows READ rows NOTIFY changed)
    Q_PROPERTY(QString expandedPath READ expandedPath NOTIFY changed)
    Q_PROPERTY(QStringList insideItems READ insideItems NOTIFY changed)
    Q_PROPERTY(QStringList outsideItems READ outsideItems NOTIFY changed)
    Q_PROPERTY(bool everythingLocal READ everythingLocal NOTIFY changed)
    Q_PROPERTY(QString cardLabel READ cardLabel NOTIFY changed)
    Q_PROPERTY(QString insideTitle READ insideTitle CONSTANT)
    Q_PROPERTY(QString outsideTitle READ outsideTitle CONSTANT)
    Q_PROPERTY(QString nothingText READ nothingText CONSTANT)
    Q_PROPERTY(QString recommendedText READ recommendedText CONSTANT)
    Q_PROPERTY(QString inUseText READ inUseText CONSTANT)
    Q_PROPERTY(QString recommendationLine READ recommendationLine NOTIFY changed)
    Q_PROPERTY(QString planMessage READ planMessage NOTIFY changed)
    Q_PROPERTY(QString healthHeader READ healthHeader CONSTANT)
    Q_PROPERTY(QString healthButton READ healthButton CONSTANT)
    Q_PROPERTY(bool checkingHealth READ checkingHealth NOTIFY changed)
    Q_PROPERTY(QString healthCheckedLine READ healthCheckedLine NOTIFY changed)
    Q_PROPERTY(QString healthExplanation READ healthExplanation NOTIFY changed)
    Q_PROPERTY(QList<nolt::AIHealthValue> health READ health NOTIFY changed)
    Q_PROPERTY(nolt::APIKeyPanelFacade* keys READ keys CONSTANT)
    Q_PROPERTY(nolt::SubscriptionPanelFacade* subscriptions READ subscriptions CONSTANT)
    // Null without the system speech model.
    Q_PROPERTY(nolt::SystemSpeechRowFacade* speechModelRow READ speechModelRow CONSTANT)
    // Null when this copy has no private setup.
    Q_PROPERTY(nolt::PrivateSetupFacade* privateSetup READ privateSetup CONSTANT)

public:
    // The fixes that leave the model copy a command and open a web page through `desktop`, and
    // open Settings on a tab through `tabs` ("ai" for the AI & cost tab, "storage" for the
    // Storage tab). `speechModel`, when given, is the system speech model whose row the tab shows.
    AISetupFacade(AISetupModel& model, Desktop& desktop, SettingsTabOpener& tabs,
                  SystemSpeechModel* speechModel = nullptr, QObject* parent = nullptr);
    ~AISetupFacade() override;

    // One map per path in the chooser's order: name, title, promise, local, inUse, open,
    // recommended.
    QList<AIPathValue> rows() const;
    QString expandedPath() const;
    QStringList insideItems() const;
    QStringList outsideItems() const;
    bool everythingLocal() const;
    QString cardLabel() const;
    QString insideTitle() const { return QStringLiteral("On this computer"); }
    QString outsideTitle() const { return QStringLiteral("Leaves this computer"); }
    QString nothingText() const { return QStringLiteral("Nothing"); }
    QString recommendedText() const { return QStringLiteral("Recommended"); }
    QString inUseText() const { return QStringLiteral("In use"); }
    QString recommendationLine() const;
    QString planMessage() const;
    QString healthHeader() const { return QStringLiteral("Check AI setup"); }
    QString healthButton() const { return QStringLiteral("Check AI setup"); }
    bool checkingHealth() const;
    QString healthCheckedLine() const;
    QString healthExplanation() const;
    QList<AIHealthValue> health() const;
    APIKeyPanelFacade* keys() const { return keys_; }
    SubscriptionPanelFacade* subscriptions() const { return subscriptionPanel_; }
    SystemSpeechRowFacade* speechModelRow() const { return speechModelRow_; }
    PrivateSetupFacade* privateSetup() const { return privateSetup_; }

    // Opens a path's row; changes no setting.
    Q_INVOKABLE void choosePath(const QString& name);
    // The chooser came on screen: what this computer has and the subscription sign-ins are
    // read again.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void runHealthCheck();
    // The fix at `fixIndex` of the item at `itemIndex`.
    Q_INVOKABLE void performFix(int itemIndex, int fixIndex);

signals:
    void changed();

private:
    AISetupModel& model_;
    Desktop& desktop_;
    SettingsTabOpener& tabs_;
    APIKeyPanelFacade* keys_;
    SubscriptionPanelFacade* subscriptionPanel_;
    SystemSpeechRowFacade* speechModelRow_;
    PrivateSetupFacade* privateSetup_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
