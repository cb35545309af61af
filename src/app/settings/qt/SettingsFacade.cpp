/*
 * Answers the Settings window's questions from a set of borrowed section objects, some of which
 * may be null. A null pointer is what hides a section, so the tab list, the opening tab and the
 * name check for a requested tab all derive from the same null tests. Edits go to the shared draft
 * and come back as signals through its observers, while the desktop search switch bypasses the
 * draft and takes effect at once. Showing the window has to reload the draft before anything reads
 * it.
 */
#include "app/settings/qt/SettingsFacade.h"

#include "app/base/qt/QtString.h"
#include "app/feedback/FeedbackWindow.h"
#include "app/settings/NoltLinks.h"
#include "app/settings/SettingsDraft.h"
#include "app/settings/SettingsTab.h"
#include "app/settings/ShellSettingsRows.h"
#include "app/settings/qt/HelpSettingsFacade.h"
#include "app/settings/qt/AICostAdvancedFacade.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

// The observers turn draft changes into Qt signals, so the setters and save() below need not emit
// any for the draft. They capture this, and subscriptions_ is a member, so it goes away with the
// object. The advanced face is parented to this, which makes Qt delete it; the faces passed in
// stay owned by the caller.
SettingsFacade::SettingsFacade(Faces faces, QObject* parent) : QObject(parent), faces_(faces) {
    if (faces_.draft) {
        subscriptions_ += faces_.draft->saved().observe([this] { emit saveChanged(); });
        subscriptions_ += faces_.draft->saveError().observe([this] { emit saveChanged(); });
        subscriptions_ += faces_.draft->draft().observe([this] { emit draftChanged(); });
        aiAdvanced_ = new AICostAdvancedFacade(*faces_.draft, this);
    }
}

QList<SettingsTabValue> SettingsFacade::tabs() const {
    QList<SettingsTabValue> shown;
    for (SettingsTab tab : SettingsTabs::shown(contents())) {
        shown.push_back(
            {qtString(SettingsTabs::name(tab)), qtString(SettingsTabs::title(tab)), qtString(SettingsTabs::icon(tab))});
    }
    return shown;
}

// Mostly one null test per section, with some less direct pairings: assistant depends on
// shellRows, while the assistant face only sets assistantRequests, and usageCounts follows
// privacy. Help and storage need just one of their three sources, so a desktop alone is enough for
// help to be true.
SettingsTabs::Contents SettingsFacade::contents() const {
    return {.aiSetup = faces_.aiSetup != nullptr,
            .recordingSetup = faces_.recordingSetup != nullptr,
            .recording = faces_.recording != nullptr,
            .templates = faces_.templates != nullptr,
            .usageCounts = faces_.privacy != nullptr,
            .updater = faces_.updates != nullptr,
            .help = helpLinks() || canSendFeedback() || faces_.helpRows != nullptr,
            .storage = faces_.libraryBackup != nullptr || faces_.storage != nullptr || faces_.privateModels != nullptr,
            .assistant = faces_.shellRows != nullptr,
            .assistantRequests = faces_.assistant != nullptr,
            .liveSpeakers = faces_.liveSpeakers != nullptr,
            .callDetection = faces_.callDetection != nullptr,
            .calendars = faces_.calendars != nullptr,
            .recorderDevices = faces_.devices != nullptr};
}

bool SettingsFacade::systemSearch() const { return faces_.shellRows && faces_.shellRows->systemSearchEnabled(); }

// An unchanged value is dropped, so no needless signal goes out. The signal follows the write
// because QML answers it by calling systemSearch(), which reads the rows again rather than
// trusting the value passed in.
void SettingsFacade::setSystemSearch(bool on) {
    if (!faces_.shellRows || on == systemSearch()) return;
    faces_.shellRows->setSystemSearchEnabled(on);
    emit systemSearchChanged();
}

QString SettingsFacade::systemSearchCaption() const {
    return QStringLiteral("The desktop search index stays on this computer. Demo meetings are never listed.");
}

QStringList SettingsFacade::tabNames() const {
    QStringList names;
    for (const SettingsTabValue& tab : tabs()) names.push_back(tab.name);
    return names;
}

// The isEmpty test guards front(), which must not be called on an empty list; with no tabs the
// setup name is still returned. With only "privacy" and "help" shown, the result is "privacy".
QString SettingsFacade::initialTab() const {
    const QStringList names = tabNames();
    const QString setup = qtString(SettingsTabs::name(SettingsTab::setup));
    if (names.contains(setup) || names.isEmpty()) return setup;
    return names.front();
}

// The pointer is stored without ownership, so pass null or a replacement before the old wrapper is
// destroyed. It can add or remove a tab, which is why changed() also makes QML reread tabs and
// initialTab.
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

// Changes the draft only; the stored settings follow on save(). The draft observer set up in the
// constructor emits draftChanged.
void SettingsFacade::setIncludeMaterials(bool on) {
    if (faces_.draft)
        faces_.draft->edit([on](AppSettings& settings) { settings.synced.includeMeetingMaterialsInAI = on; });
}

QString SettingsFacade::whereText() const {
    return QStringLiteral(
        "Meetings, audio and notes are saved on this computer in Nolt's library. API keys are "
        "kept in your login keyring. Nolt has no account or meeting server.");
}

void SettingsFacade::openGuide() {
    // Whether the browser could be started is not reported.
    if (faces_.desktop) (void)faces_.desktop->open(NoltLinks::guide);
}

void SettingsFacade::openSupport() {
    if (faces_.desktop) (void)faces_.desktop->open(NoltLinks::support);
}

QString SettingsFacade::feedbackCaption() const {
    return QStringLiteral("Send feedback directly to ") + faces_.supportAddress +
           QStringLiteral(
               " from Nolt, or open an email. You choose which details to include; audio is never sent "
               "automatically.");
}

void SettingsFacade::sendFeedback() {
    if (faces_.feedback) faces_.feedback->open();
}

void SettingsFacade::open() { emit openRequested(QString()); }

// A name that is not among the shown tabs becomes an empty string, which the window takes as its
// opening tab. For example, "help" is replaced this way when nothing behind the help tab was
// given.
void SettingsFacade::openTab(const QString& name) { emit openRequested(tabNames().contains(name) ? name : QString()); }

void SettingsFacade::shown() {
    if (!faces_.draft) return;
    // The load comes first so that presetEngine receives the reloaded transcription choice and not
    // one left over from abandoned edits. The desktop search signal is sent by hand because that
    // switch lives outside the draft, whose observers would not report a change to it.
    faces_.draft->load();
    if (faces_.helpRows) faces_.helpRows->presetEngine(faces_.draft->draft().get().device.transcription);
    emit systemSearchChanged();
}

// Returns no result: the outcome is read from saved() and saveError(), announced by saveChanged.
void SettingsFacade::save() {
    if (faces_.draft) faces_.draft->save();
}

void SettingsFacade::dismissSaveError() {
    if (faces_.draft) faces_.draft->clearSaveError();
}

}  // namespace nolt
