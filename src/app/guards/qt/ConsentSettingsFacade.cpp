/*
 * Passes the consent section's reads and writes between QML and the preferences store, keeping no
 * copy of the settings. Setters go straight to the store, and a change comes back through the
 * observers as the one changed() signal. The provider note alone follows the settings draft.
 */
#include "app/guards/qt/ConsentSettingsFacade.h"

#include "app/base/qt/QtString.h"
#include "core/retention/ConsentDisclosure.h"

namespace nolt {

ConsentSettingsFacade::ConsentSettingsFacade(ConsentPreferencesStore& store, const Published<AppSettings>& draft,
                                             QString host, Desktop& desktop, QObject* parent)
    : QObject(parent), store_(store), draft_(draft), host_(std::move(host)), desktop_(desktop) {
    // The three sources share one signal, so a change in any of them makes QML read every
    // notifying property again.
    subscriptions_ += store_.preferences().observe([this] { emit changed(); });
    subscriptions_ += store_.saveError().observe([this] { emit changed(); });
    subscriptions_ += draft_.observe([this] { emit changed(); });
}

bool ConsentSettingsFacade::remindOnStart() const { return store_.preferences().get().remindOnStart; }
void ConsentSettingsFacade::setRemindOnStart(bool remind) { store_.setRemindOnStart(remind); }
QString ConsentSettingsFacade::messageTemplate() const {
    return QString::fromStdString(store_.preferences().get().messageTemplate);
}
// Emits nothing itself: QML hears of the new text through the observer on the store's preferences.
void ConsentSettingsFacade::setMessageTemplate(const QString& text) { store_.setTemplate(text.toStdString()); }

QStringList ConsentSettingsFacade::presetTitles() const {
    QStringList titles;
    // The titles keep the order of allCases(), so a title's position is the index usePreset()
    // takes.
    for (const ConsentDisclosure::Preset& preset : ConsentDisclosure::Preset::allCases())
        titles << qtString(preset.title);
    return titles;
}

QString ConsentSettingsFacade::caption() const {
    return QStringLiteral("Copy it from a meeting's consent menu and paste it into the Zoom, Meet or Teams chat. ") +
           qtString(ConsentDisclosure::meetingPlaceholder) +
           QStringLiteral(" becomes the meeting title. Nolt only records when you press Start.");
}

QString ConsentSettingsFacade::providerNote() const {
    // Reads the draft, so the note follows an engine choice before it is saved; with no note the
    // text is empty.
    const std::optional<std::string> note = ConsentDisclosure::providerNote(draft_.get().device.transcription);
    return note ? QString::fromStdString(*note) : QString();
}

QString ConsentSettingsFacade::saveError() const {
    return QString::fromStdString(store_.saveError().get().value_or(""));
}

void ConsentSettingsFacade::usePreset(int index) {
    const auto& presets = ConsentDisclosure::Preset::allCases();
    // The negative test must come before the cast, which would turn -1 into a huge unsigned value.
    // An index out of range leaves the message as it is.
    if (index < 0 || static_cast<std::size_t>(index) >= presets.size()) return;
    store_.setTemplate(std::string(presets[static_cast<std::size_t>(index)].text));
}

// The page opens only when the person clicks its link; whether the browser could be started is
// not reported.
void ConsentSettingsFacade::openConsentPage() {
    (void)desktop_.open(plainString(QStringLiteral("https://") + host_ + QStringLiteral("/consent")));
}

}  // namespace nolt
