#include "app/settings/qt/SettingsFacade.h"

#include "app/settings/NoltLinks.h"
#include "app/settings/SettingsDraft.h"
#include "app/settings/SettingsTab.h"

namespace nolt {

namespace {
QString text(std::string_view view) { return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())); }

std::optional<SettingsTab> tabNamed(const QString& name) { return SettingsTabs::named(name.toStdString()); }
}  // namespace

SettingsFacade::SettingsFacade(Faces faces, QObject* parent) : QObject(parent), faces_(faces) {
    if (faces_.draft) {
        subscriptions_ += faces_.draft->saved().observe([this] { emit saveChanged(); });
        subscriptions_ += faces_.draft->saveError().observe([this] { emit saveChanged(); });
        subscriptions_ += faces_.draft->draft().observe([this] { emit draftChanged(); });
    }
}

QStringList SettingsFacade::tabs() const {
    QStringList names;
    const SettingsTabs::Contents contents{.aiSetup = faces_.aiSetup != nullptr,
                                          .templates = faces_.templates != nullptr,
                                          .usageCounts = faces_.privacy != nullptr,
                                          .updater = faces_.updates != nullptr,
                                          .help = helpLinks()};
    for (SettingsTab tab : SettingsTabs::shown(contents)) names.push_back(text(SettingsTabs::name(tab)));
    return names;
}

QString SettingsFacade::initialTab() const {
    const QStringList names = tabs();
    const QString setup = text(SettingsTabs::name(SettingsTab::setup));
    if (names.contains(setup) || names.isEmpty()) return setup;
    return names.front();
}

QString SettingsFacade::tabTitle(const QString& name) const {
    const std::optional<SettingsTab> tab = tabNamed(name);
    return tab ? text(SettingsTabs::title(*tab)) : QString();
}

QString SettingsFacade::tabIcon(const QString& name) const {
    const std::optional<SettingsTab> tab = tabNamed(name);
    return tab ? text(SettingsTabs::icon(*tab)) : QString();
}

void SettingsFacade::setUpdates(UpdateSettingsFacade* updates) {
    if (updates == faces_.updates) return;
    faces_.updates = updates;
    emit changed();
}

bool SettingsFacade::saved() const { return faces_.draft && faces_.draft->saved().get(); }

QString SettingsFacade::saveError() const {
    if (!faces_.draft) return {};
    return QString::fromStdString(faces_.draft->saveError().get().value_or(""));
}

QString SettingsFacade::saveCaption() const {
    return QStringLiteral("Choices under \u201CChoose how Nolt's AI works\u201D save as you make them.");
}

bool SettingsFacade::includeMaterials() const {
    return faces_.draft && faces_.draft->draft().get().synced.includeMeetingMaterialsInAI;
}

void SettingsFacade::setIncludeMaterials(bool on) {
    if (faces_.draft) faces_.draft->edit([on](AppSettings& settings) { settings.synced.includeMeetingMaterialsInAI = on; });
}

QString SettingsFacade::helpText(const QString& name) const {
    if (name == QLatin1String("heading")) return QStringLiteral("Get help");
    if (name == QLatin1String("support")) return QStringLiteral("Troubleshooting");
    if (name == QLatin1String("guide")) return QStringLiteral("Nolt Help");
    if (name == QLatin1String("whereHeading")) return QStringLiteral("Where things are");
    if (name == QLatin1String("where")) {
        return QStringLiteral("Meetings, audio and notes are saved on this computer in Nolt's library. API keys are "
                              "kept in your login keyring. Nolt has no account or meeting server.");
    }
    return {};
}

void SettingsFacade::openGuide() {
    if (faces_.openLink) faces_.openLink(text(NoltLinks::guide));
}

void SettingsFacade::openSupport() {
    if (faces_.openLink) faces_.openLink(text(NoltLinks::support));
}

void SettingsFacade::open() { emit openRequested(QString()); }

void SettingsFacade::openTab(const QString& name) { emit openRequested(tabs().contains(name) ? name : QString()); }

void SettingsFacade::shown() {
    if (faces_.draft) faces_.draft->load();
}

void SettingsFacade::save() {
    if (faces_.draft) faces_.draft->save();
}

void SettingsFacade::dismissSaveError() {
    if (faces_.draft) faces_.draft->clearSaveError();
}

}  // namespace nolt
