#include "app/settings/qt/SettingsFacade.h"

#include "app/settings/SettingsTab.h"

namespace nolt {

namespace {
QString text(std::string_view view) { return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())); }
}  // namespace

SettingsFacade::SettingsFacade(UpdateSettingsFacade* updates, PrivacySettingsFacade* privacy, AISetupFacade* aiSetup,
                               QObject* parent)
    : QObject(parent), updates_(updates), privacy_(privacy), aiSetup_(aiSetup) {}

QStringList SettingsFacade::tabs() const {
    QStringList names;
    for (SettingsTab tab : SettingsTabs::shown({.aiSetup = aiSetup_ != nullptr,
                                                        .usageCounts = privacy_ != nullptr, .updater = updates_ != nullptr})) {
        names.push_back(text(SettingsTabs::name(tab)));
    }
    return names;
}

QString SettingsFacade::tabTitle(const QString& name) const {
    const std::optional<SettingsTab> tab = SettingsTabs::named(name.toStdString());
    return tab ? text(SettingsTabs::title(*tab)) : QString();
}

void SettingsFacade::setUpdates(UpdateSettingsFacade* updates) {
    if (updates == updates_) return;
    updates_ = updates;
    emit changed();
}

void SettingsFacade::open() { emit openRequested(QString()); }

void SettingsFacade::openTab(const QString& name) { emit openRequested(tabs().contains(name) ? name : QString()); }

}  // namespace nolt
