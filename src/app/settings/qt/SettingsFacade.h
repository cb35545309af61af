// The QML face of the Settings window: which tabs it shows (only those with content) with
// their titles, the AI & cost tab's face (the AI setup), the update section's face while an
// update wrapper exists, the privacy tab's face, and the request to open the window (the
// Settings command), optionally on one tab (the AI & cost tab for a sentence that sends the
// person there), which the window answers by showing itself in front on that tab. Main
// thread; the faces given must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace nolt {

class AISetupFacade;
class PrivacySettingsFacade;
class UpdateSettingsFacade;

class SettingsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.")
    Q_MOC_INCLUDE("AISetupFacade.h")
    Q_MOC_INCLUDE("PrivacySettingsFacade.h")
    Q_MOC_INCLUDE("UpdateSettingsFacade.h")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(nolt::UpdateSettingsFacade* updates READ updates NOTIFY changed)
    Q_PROPERTY(nolt::PrivacySettingsFacade* privacy READ privacy CONSTANT)
    Q_PROPERTY(nolt::AISetupFacade* aiSetup READ aiSetup CONSTANT)

public:
    // Any face may be null: its tab is then left out.
    SettingsFacade(UpdateSettingsFacade* updates, PrivacySettingsFacade* privacy, AISetupFacade* aiSetup = nullptr,
                   QObject* parent = nullptr);

    QString title() const { return QStringLiteral("Settings"); }
    // The names of the tabs shown, in order ("aiCost", "privacy", "help").
    QStringList tabs() const;
    Q_INVOKABLE QString tabTitle(const QString& name) const;
    UpdateSettingsFacade* updates() const { return updates_; }
    PrivacySettingsFacade* privacy() const { return privacy_; }
    AISetupFacade* aiSetup() const { return aiSetup_; }
    // When the update wrapper comes or goes.
    void setUpdates(UpdateSettingsFacade* updates);

    // Brings the window up (the Settings command) on the tab it shows.
    Q_INVOKABLE void open();
    // Brings the window up on the named tab; on the tab it shows when that one is not shown.
    Q_INVOKABLE void openTab(const QString& name);

signals:
    void changed();
    // `tab`: the tab to show, or empty for the one shown.
    void openRequested(const QString& tab);

private:
    UpdateSettingsFacade* updates_;
    PrivacySettingsFacade* privacy_;
    AISetupFacade* aiSetup_;
};

}  // namespace nolt
