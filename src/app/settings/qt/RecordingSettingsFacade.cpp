/*
 * Turns the tab's pickers, switches and text fields into reads and edits of one SettingsDraft.
 * Getters work their value out from the draft at each call, so lists, indexes and captions agree
 * with each other. Setters write through the draft, whose observers emit changed(), and QML then
 * reads the properties again. Apart from setPriceText, the setters make no edit when the value is
 * the one already held, so a control that writes back what it has just read starts no new round.
 */
#include "app/settings/qt/RecordingSettingsFacade.h"

#include "app/base/qt/QtString.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "app/guards/qt/RecordingIndicator.h"
#include "app/settings/RecordingSettings.h"
#include "app/settings/SettingsDraft.h"
#include "app/speakers/SpeakerEngineSettings.h"

namespace nolt {

namespace {

const AppSettings& settingsOf(const SettingsDraft& draft) { return draft.draft().get(); }

AIProvider engineOf(const SettingsDraft& draft) { return settingsOf(draft).device.transcription.provider(); }

// PocketSphinx's one language; whisper.cpp names its own.
const TranscriptionLanguagePicker::SystemLanguages systemLanguages{.supported = {"en-US"}, .installed = std::nullopt};

}  // namespace

RecordingSettingsFacade::RecordingSettingsFacade(SettingsDraft& draft, QString locale, QObject* parent)
    : QObject(parent), draft_(draft), locale_(locale.toStdString()) {
    subscriptions_ += draft_.draft().observe([this] { emit changed(); });
    // The vocabulary text is a value of its own beside the draft's settings. Without this second
    // observer, a change to it alone would leave QML with the old text.
    subscriptions_ += draft_.vocabularyText().observe([this] { emit changed(); });
}

QStringList RecordingSettingsFacade::engines() const {
    QStringList titles;
    // The offered list is made for the current engine, so it can differ after a change.
    // engineIndex() and setEngineIndex() make the same call, which keeps their positions in step
    // with these titles.
    for (AIProvider provider : RecordingSettings::engines(engineOf(draft_))) {
        titles.push_back(QString::fromStdString(RecordingSettings::engineTitle(provider)));
    }
    return titles;
}

int RecordingSettingsFacade::engineIndex() const {
    const std::vector<AIProvider> offered = RecordingSettings::engines(engineOf(draft_));
    return static_cast<int>(std::ranges::find(offered, engineOf(draft_)) - offered.begin());
}

void RecordingSettingsFacade::setEngineIndex(int index) {
    const std::vector<AIProvider> offered = RecordingSettings::engines(engineOf(draft_));
    // The range is tested before offered[index] is read: with three engines, -1 and 3 both stop
    // here. The current engine stops here too, because chooseEngine() also sets the engine's model
    // text and would replace the one already entered.
    if (index < 0 || index >= static_cast<int>(offered.size()) || offered[index] == engineOf(draft_)) return;
    draft_.edit([&](AppSettings& settings) { RecordingSettings::chooseEngine(settings, offered[index]); });
}

// The answer steers this class as well as QML: languageEntries() and languageHelp() test it for
// "field". An engine not named here falls through to "field", so a new engine without a model ID
// needs its own case.
QString RecordingSettingsFacade::modelKind() const {
    const AIProvider engine = engineOf(draft_);
    if (engine == AIProvider::whisper) return QStringLiteral("whisper");
    if (engine == AIProvider::onDevice || engine == AIProvider::systemSpeechAnalyzer) return {};
    return QStringLiteral("field");
}

QStringList RecordingSettingsFacade::whisperModels() const {
    QStringList titles;
    for (const RecordingSettings::WhisperModel& model : RecordingSettings::whisperModels)
        titles.push_back(qtString(model.title));
    return titles;
}

int RecordingSettingsFacade::whisperModelIndex() const {
    const std::string& model = settingsOf(draft_).device.transcription.model;
    // The projection makes find compare the model text with each entry's value, not its title. A
    // text that is not in the table gives -1, so no row is selected.
    const auto found = std::ranges::find(RecordingSettings::whisperModels, std::string_view(model),
                                         &RecordingSettings::WhisperModel::value);
    return found == RecordingSettings::whisperModels.end()
               ? -1
               : static_cast<int>(found - RecordingSettings::whisperModels.begin());
}

void RecordingSettingsFacade::setWhisperModelIndex(int index) {
    if (index < 0 || index >= static_cast<int>(RecordingSettings::whisperModels.size())) return;
    // Going through setModelID() means that picking the current model again makes no edit.
    setModelID(qtString(RecordingSettings::whisperModels[static_cast<std::size_t>(index)].value));
}

QString RecordingSettingsFacade::modelID() const {
    return QString::fromStdString(settingsOf(draft_).device.transcription.model);
}

void RecordingSettingsFacade::setModelID(const QString& model) {
    // The text is stored as typed, without trimming or a check, so an empty model ID reaches the
    // draft too.
    if (model == modelID()) return;
    draft_.edit([&](AppSettings& settings) { settings.device.transcription.model = model.toStdString(); });
}

std::vector<TranscriptionLanguagePicker::Entry> RecordingSettingsFacade::languageEntries() const {
    const ModelChoice& choice = settingsOf(draft_).device.transcription;
    // With no entries, languages() is empty, languageIndex() is -1 and setLanguageIndex() refuses
    // every index.
    if (modelKind() == QStringLiteral("field")) return {};
    std::vector<TranscriptionLanguagePicker::Entry> entries = TranscriptionLanguagePicker::pickerEntries(
        {.provider = choice.provider(), .model = choice.model}, systemLanguages, locale_);
    // Entries without a value are dividers, and they must go before an index is counted. From [A,
    // divider, B] the picker shows A and B, and B has index 1. It is also what lets
    // setLanguageIndex() dereference the value without a test.
    std::erase_if(entries, [](const TranscriptionLanguagePicker::Entry& entry) { return !entry.value; });
    return entries;
}

QStringList RecordingSettingsFacade::languages() const {
    QStringList labels;
    for (const TranscriptionLanguagePicker::Entry& entry : languageEntries())
        labels.push_back(QString::fromStdString(entry.label));
    return labels;
}

int RecordingSettingsFacade::languageIndex() const {
    const std::vector<TranscriptionLanguagePicker::Entry> entries = languageEntries();
    const TranscriptionLanguage current = settingsOf(draft_).transcriptionLanguage();
    // A language the current engine does not offer matches no entry and gives -1.
    const auto found = std::ranges::find_if(entries, [&](const auto& entry) { return entry.value == current; });
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

void RecordingSettingsFacade::setLanguageIndex(int index) {
    const std::vector<TranscriptionLanguagePicker::Entry> entries = languageEntries();
    // languageIndex() builds its entries from the same draft, so both indexes count in the same
    // list. When the current language is not listed, its index is -1 and each valid index leads to
    // an edit.
    if (index < 0 || index >= static_cast<int>(entries.size()) || index == languageIndex()) return;
    draft_.edit([&](AppSettings& settings) { settings.setTranscriptionLanguage(*entries[index].value); });
}

QString RecordingSettingsFacade::languageHelp() const {
    if (modelKind() == QStringLiteral("field")) return {};
    const ModelChoice& choice = settingsOf(draft_).device.transcription;
    return QString::fromStdString(TranscriptionLanguageOptions{choice.provider(), choice.model}.help());
}

QString RecordingSettingsFacade::engineCaption() const {
    return qtString(RecordingSettings::engineCaption(engineOf(draft_)));
}

bool RecordingSettingsFacade::priced() const { return RecordingSettings::pricedPerMinute(engineOf(draft_)); }

QString RecordingSettingsFacade::priceText() const {
    const double price = settingsOf(draft_).device.transcriptionPrice.transcriptionPerMinute;
    // Five fraction digits are written, then the trailing zeros are cut, along with the decimal
    // sign if nothing is left after it: 0.00600 becomes 0.006 and 1.00000 becomes 1. The sign is
    // matched as any non-digit because it depends on the locale. Zeros before it stay, so 10.00000
    // becomes 10.
    return QLocale().toString(price, 'f', 5).remove(QRegularExpression(QStringLiteral("\\D?0+$")));
}

void RecordingSettingsFacade::setPriceText(const QString& typed) {
    bool read = false;
    // The default locale is tried first, the one priceText() writes with; locale_ serves only the
    // language names. A text it can't read is tried again with the C locale, so "0.25" is still
    // read where the decimal sign is a comma.
    double price = QLocale().toDouble(typed.trimmed(), &read);
    if (!read) price = QLocale::c().toDouble(typed.trimmed(), &read);
    // Text that is no number, the empty text included, leaves the draft as it was.
    if (!read) return;
    // Five fraction digits are kept; the save clamps what is below zero.
    price = std::round(price * 1e5) / 1e5;
    // After the rounding, 0.0061234 is round(612.34) / 1e5 = 0.00612, which is what priceText()
    // shows again. Nothing compares it with the old price, so each text that can be read reaches
    // edit().
    draft_.edit([price](AppSettings& settings) { settings.device.transcriptionPrice.transcriptionPerMinute = price; });
}

QStringList RecordingSettingsFacade::systemAudioEngines() const {
    QStringList titles;
    for (SystemAudioEngine engine : RecordingSettings::systemAudioEngines)
        titles.push_back(qtString(RecordingSettings::systemAudioTitle(engine)));
    return titles;
}

int RecordingSettingsFacade::systemAudioIndex() const {
    const auto& all = RecordingSettings::systemAudioEngines;
    // Relies on the table holding the draft's engine: one missing from it would give the table's
    // size, not -1.
    return static_cast<int>(std::ranges::find(all, settingsOf(draft_).device.systemAudioEngine) - all.begin());
}

void RecordingSettingsFacade::setSystemAudioIndex(int index) {
    const auto& all = RecordingSettings::systemAudioEngines;
    if (index < 0 || index >= static_cast<int>(all.size()) || index == systemAudioIndex()) return;
    draft_.edit(
        [&](AppSettings& settings) { settings.device.systemAudioEngine = all[static_cast<std::size_t>(index)]; });
}

QString RecordingSettingsFacade::systemAudioCaption() const {
    return qtString(RecordingSettings::systemAudioCaption(settingsOf(draft_).device.systemAudioEngine));
}

bool RecordingSettingsFacade::reduceEcho() const { return settingsOf(draft_).device.reduceMicEcho; }

bool RecordingSettingsFacade::showIndicator() const { return settingsOf(draft_).device.showRecordingIndicator; }

void RecordingSettingsFacade::setShowIndicator(bool on) {
    if (on != showIndicator())
        draft_.edit([on](AppSettings& settings) { settings.device.showRecordingIndicator = on; });
}

QString RecordingSettingsFacade::indicatorCaption() const {
    // No Linux desktop lets a window keep itself out of a screen share: say so.
    if (!RecordingIndicator::pillSupported()) {
        return QStringLiteral(
            "This desktop doesn't let a window float above the others, so the tray icon shows "
            "while Nolt records.");
    }
    return QStringLiteral(
        "A small window above your other windows shows the recording's time, with Pause and Stop. "
        "It also shows in a screen you share.");
}

void RecordingSettingsFacade::setReduceEcho(bool on) {
    if (on != reduceEcho()) draft_.edit([on](AppSettings& settings) { settings.device.reduceMicEcho = on; });
}

namespace {

SpeakerEngineSettings speakerSection(const SettingsDraft& draft) {
    // Built anew for each getter, so the options, index, explanation, rows and footnote all follow
    // from the preference the draft holds at that moment.
    return SpeakerEngineSettings::of(settingsOf(draft).device.speakerEngine);
}

QList<QString> texts(const std::vector<std::string>& lines) {
    QList<QString> list;
    for (const std::string& line : lines) list.push_back(QString::fromStdString(line));
    return list;
}

}  // namespace

QString RecordingSettingsFacade::speakerEngineTitle() const {
    // Only the pointer is passed, without a length, so the title must end with a null character,
    // as a string literal does. The same holds for the picker label below.
    return QString::fromUtf8(SpeakerEngineSettings::title.data());
}
QString RecordingSettingsFacade::speakerEngineLabel() const {
    return QString::fromUtf8(SpeakerEngineSettings::pickerLabel.data());
}
QList<QString> RecordingSettingsFacade::speakerEngines() const { return texts(speakerSection(draft_).options); }
int RecordingSettingsFacade::speakerEngineIndex() const { return speakerSection(draft_).index; }

void RecordingSettingsFacade::setSpeakerEngineIndex(int index) {
    const SpeakerEnginePreference stored = settingsOf(draft_).device.speakerEngine;
    // The index is not checked here: preferenceAt() gets it together with the stored preference,
    // and a result equal to the stored one makes no edit.
    const SpeakerEnginePreference chosen = SpeakerEngineSettings::preferenceAt(index, stored);
    if (chosen == stored) return;
    draft_.edit([chosen](AppSettings& settings) { settings.device.speakerEngine = chosen; });
}

QString RecordingSettingsFacade::speakerEngineCaption() const {
    return QString::fromStdString(speakerSection(draft_).explanation);
}

QList<QString> RecordingSettingsFacade::speakerModels() const {
    QList<QString> rows;
    for (const SpeakerEngineSettings::Row& row : speakerSection(draft_).rows) {
        rows.push_back(QString::fromStdString(row.name + " \u00B7 " + row.status));
    }
    return rows;
}

QString RecordingSettingsFacade::speakerEngineFootnote() const {
    return QString::fromStdString(speakerSection(draft_).footnote);
}

QString RecordingSettingsFacade::vocabulary() const { return QString::fromStdString(draft_.vocabularyText().get()); }

void RecordingSettingsFacade::setVocabulary(const QString& typed) {
    if (typed != vocabulary()) draft_.setVocabularyText(typed.toStdString());
}

QString RecordingSettingsFacade::echoCaption() const { return qtString(RecordingSettings::echoCaption); }

QString RecordingSettingsFacade::vocabularyCaption() const { return qtString(RecordingSettings::vocabularyCaption); }

}  // namespace nolt
