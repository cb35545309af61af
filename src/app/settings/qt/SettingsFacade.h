// The QML face of the Settings window: which tabs it shows (only those with content) with
// their titles, the update section's face while an update wrapper exists, the privacy tab's
// face, and the request to open the window (the Settings command), which the window answers by
// showing itself in front. Main thread; the faces given must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace nolt {

class PrivacySettingsFacade;
class UpdateSettingsFacade;

class SettingsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.")
    Q_MOC_INCLUDE("PrivacySettingsFacade.h")
    Q_MOC_INCLUDE("UpdateSettingsFacade.h")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(nolt::UpdateSettingsFacade* updates READ updates NOTIFY changed)
    Q_PROPERTY(nolt::PrivacySettingsFacade* privacy READ privacy CONSTANT)

public:
    // Either face may be null: its tab is then left out.
    SettingsFacade(UpdateSettingsFacade* updates, PrivacySettingsFacade* privacy, QObject* parent = nullptr);

    QString title() const { return QStringLiteral("Settings"); }
    // The names of the tabs shown, in order ("privacy", "help").
    QStringList tabs() const;
    Q_INVOKABLE QString tabTitle(const QString& name) const;
    UpdateSettingsFacade* updates() const { return updates_; }
    PrivacySettingsFacade* privacy() const { return privacy_; }
    // When the update wrapper comes or goes.
    void setUpdates(UpdateSettingsFacade* updates);

    // Brings the window up (the Settings command).
    Q_INVOKABLE void open();

signals:
    void changed();
    void openRequested();

private:
    UpdateSettingsFacade* updates_;
    PrivacySettingsFacade* privacy_;
};

}  // namespace nolt
