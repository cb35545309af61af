/*
 * Passes the updater's state on to QML and the person's choices back. Getters read the updater at
 * each call; only the version line and the locale are kept here. One signal, `changed`, serves
 * every property that can change, so any published change makes QML read all its bound properties
 * again. The setters emit nothing themselves: the signal follows when the updater's published
 * value changes.
 */
#include "app/updates/qt/UpdateSettingsFacade.h"

#include "app/base/qt/QtString.h"
#include "app/updates/AppUpdater.h"
#include "app/updates/UpdateSettingsText.h"
#include "core/base/Clock.h"

namespace nolt {

UpdateSettingsFacade::UpdateSettingsFacade(AppUpdater& updater, const Clock& clock, QString version, QString build,
                                           QString locale, QObject* parent)
    : QObject(parent), updater_(updater), clock_(clock),
      versionLine_(qtString(UpdateSettingsText::versionLine(version.toStdString(), build.toStdString()))),
      locale_(std::move(locale)) {
    // Generic because the published values have different types; the value itself is ignored,
    // since the getters fetch it. The subscriptions are held in the last member declared, which is
    // destroyed first, while the rest of the facade still exists.
    auto watch = [this](const auto& published) { subscriptions_ += published.observe([this] { emit changed(); }); };
    watch(updater_.availability);
    watch(updater_.canCheckForUpdates);
    watch(updater_.lastCheck);
    watch(updater_.lastProblem);
    watch(updater_.waitingMessage);
    watch(updater_.automaticallyChecks());
    watch(updater_.automaticallyDownloads());
    watch(updater_.betaUpdates());
    minute_.setInterval(60'000);
    // Signal to signal: each tick emits `changed`. Only the last check's line depends on the time,
    // and no published value changes as time passes, so without the tick "5 minutes ago" would
    // stand still.
    connect(&minute_, &QTimer::timeout, this, &UpdateSettingsFacade::changed);
    minute_.start();
}

bool UpdateSettingsFacade::updatesOn() const { return updater_.availability.get().isOn(); }
QString UpdateSettingsFacade::offReason() const {
    return QString::fromStdString(updater_.availability.get().offReason());
}

QString UpdateSettingsFacade::lastCheckLine() const {
    // The time is taken at each read, so the text is as fresh as the last `changed`.
    return QString::fromStdString(
        UpdateSettingsText::lastCheckLine(updater_.lastCheck.get(), clock_.now(), locale_.toStdString()));
}

QString UpdateSettingsFacade::problemLine() const {
    // The host appears only in the line for a failed connection.
    return QString::fromStdString(UpdateSettingsText::problemLine(updater_.lastProblem.get(), updater_.host()));
}

QString UpdateSettingsFacade::waitingMessage() const {
    // An empty string stands for no message, as QML gets a plain string.
    return QString::fromStdString(updater_.waitingMessage.get().value_or(""));
}

bool UpdateSettingsFacade::canCheck() const { return !updatesOn() || updater_.canCheckForUpdates.get(); }
bool UpdateSettingsFacade::automaticallyChecks() const { return updater_.automaticallyChecks().get(); }
void UpdateSettingsFacade::setAutomaticallyChecks(bool on) { updater_.setAutomaticallyChecks(on); }
bool UpdateSettingsFacade::automaticallyDownloads() const { return updater_.automaticallyDownloads().get(); }
void UpdateSettingsFacade::setAutomaticallyDownloads(bool on) { updater_.setAutomaticallyDownloads(on); }
QString UpdateSettingsFacade::downloadsTitle() const { return qtString(UpdateSettingsText::downloadSwitchTitle); }
bool UpdateSettingsFacade::downloadsEnabled() const { return downloadSwitch().enabled; }
// Can differ from automaticallyDownloads(): in a copy that can't install updates itself the
// setting may be on while the switch shows off.
bool UpdateSettingsFacade::downloadsChecked() const { return downloadSwitch().checked; }
QString UpdateSettingsFacade::downloadsNote() const { return qtString(downloadSwitch().note); }

// Worked out anew for each of the three getters above, so enabling, check mark and note all follow
// from the same rule and no cached copy can go stale.
UpdateSettingsText::DownloadSwitch UpdateSettingsFacade::downloadSwitch() const {
    return UpdateSettingsText::downloadSwitch(updater_.automaticallyChecks().get(),
                                              updater_.automaticallyDownloads().get(), updater_.installsItself());
}

bool UpdateSettingsFacade::betaUpdates() const { return updater_.betaUpdates().get(); }
void UpdateSettingsFacade::setBetaUpdates(bool on) { updater_.setBetaUpdates(on); }
QString UpdateSettingsFacade::explanation() const { return qtString(UpdateSettingsText::explanation); }
void UpdateSettingsFacade::checkForUpdates() { updater_.checkForUpdates(); }

}  // namespace nolt
