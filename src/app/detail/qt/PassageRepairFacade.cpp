/*
 * Turns the repair sheet's state into Qt strings, lists and indexes, and hands edits back to the
 * sheet. Getters read either view_, a snapshot taken by refresh(), or the sheet's live form.
 * Setters change only the sheet; the facade's caches are renewed when an observed change calls
 * refresh(), which then emits changed(). Picker indexes refer to the current lists, so they hold
 * only until the next refresh.
 */
#include "PassageRepairFacade.h"

#include "app/base/qt/QtString.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nolt {

namespace {

// Rounds to two digits with the default locale's separators: 12.346 reads "12.35" in English and
// "12,35" in German. A shown text sent back through setRange() therefore carries the rounded
// number.
QString decimal(double value) { return QLocale().toString(value, 'f', 2); }

// Reads with the same default locale as decimal(). QLocale yields 0 on failure, which would pass
// for a real position, so empty or unreadable text becomes NaN instead.
double parsed(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

PassageRepairFacade::PassageRepairFacade(PassageRepairSheet& sheet, SystemSpeechLanguages& languages,
                                         std::string locale, QObject* parent)
    : QObject(parent), sheet_(sheet), recognizer_(languages), locale_(std::move(locale)),
      dates_(DateFormatter::forUse(DateFormatter::Use::dayAndTime)) {
    subscriptions_ = sheet_.observe([this] { refresh(); });
    subscriptions_ += recognizer_.supported.observe([this] { refresh(); });
    // Fills view_ and languages_ before anything reads them, without relying on observe() to call
    // back at once.
    refresh();
}

void PassageRepairFacade::refresh() {
    view_ = sheet_.view(dates_);
    languages_.clear();
    // The language entries depend on the provider and model chosen in the view, so a closed sheet
    // or a gone passage leaves the list empty.
    if (view_.open && !view_.gone) {
        const TranscriptionLanguagePicker::SystemLanguages system{.supported = recognizer_.supported.get(),
                                                                  .installed = recognizer_.installed.get()};
        const TranscriptionLanguageOptions options{.provider = view_.choice.provider(), .model = view_.choice.model};
        for (TranscriptionLanguagePicker::Entry& entry :
             TranscriptionLanguagePicker::pickerEntries(options, system, locale_)) {
            // Entries without a value are dropped, which keeps the label positions and languages_
            // aligned and lets setLanguageIndex() dereference the value. Entries A, divider, B
            // become A, B, so index 1 means B.
            if (entry.value) languages_.push_back(std::move(entry));
        }
    }
    // Emitted last, so that handlers reading the properties find the new view and languages
    // together.
    emit changed();
}

QString PassageRepairFacade::title() const { return qtString(PassageRepairSheet::title); }
QString PassageRepairFacade::goneText() const { return qtString(view_.goneText); }
QString PassageRepairFacade::originalText() const { return qtString(view_.originalText); }
QString PassageRepairFacade::earlierTitle() const { return qtString(view_.earlierTitle); }
QStringList PassageRepairFacade::earlierLines() const {
    QStringList lines;
    for (const std::string& line : view_.earlierLines) lines.push_back(qtString(line));
    return lines;
}
QString PassageRepairFacade::rangeStart() const { return decimal(sheet_.form.get().rangeStart); }
QString PassageRepairFacade::rangeEnd() const { return decimal(sheet_.form.get().rangeEnd); }

QStringList PassageRepairFacade::engines() const {
    QStringList entries;
    for (const std::string& entry : view_.engines) entries.push_back(qtString(entry));
    return entries;
}
int PassageRepairFacade::engineIndex() const {
    const auto found = std::ranges::find(view_.engines, sheet_.form.get().engine);
    // Gives -1, no selection, when the form's engine is not among those offered.
    return found == view_.engines.end() ? -1 : static_cast<int>(found - view_.engines.begin());
}
void PassageRepairFacade::setEngineIndex(int index) {
    // The index is checked against the list as it is now; -1 or a position past the end is
    // ignored.
    if (index >= 0 && index < static_cast<int>(view_.engines.size())) sheet_.setEngine(view_.engines[index]);
}

QStringList PassageRepairFacade::languages() const {
    QStringList labels;
    for (const TranscriptionLanguagePicker::Entry& entry : languages_) labels.push_back(qtString(entry.label));
    return labels;
}
int PassageRepairFacade::languageIndex() const {
    // The form's language is wrapped in an optional to compare with each entry's optional value.
    const auto found = std::ranges::find(languages_, std::optional(sheet_.form.get().language),
                                         &TranscriptionLanguagePicker::Entry::value);
    return found == languages_.end() ? -1 : static_cast<int>(found - languages_.begin());
}
void PassageRepairFacade::setLanguageIndex(int index) {
    if (index >= 0 && index < static_cast<int>(languages_.size())) sheet_.setLanguage(*languages_[index].value);
}

QString PassageRepairFacade::retryTitle() const { return qtString(view_.retryTitle); }
QString PassageRepairFacade::downloadNote() const { return qtStringOrEmpty(view_.downloadNote); }
QString PassageRepairFacade::offDeviceNote() const { return qtStringOrEmpty(view_.offDeviceNote); }
QString PassageRepairFacade::error() const { return qtStringOrEmpty(sheet_.form.get().error); }
QString PassageRepairFacade::editedTranscriptNote() const { return qtStringOrEmpty(view_.editedTranscriptNote); }
QString PassageRepairFacade::candidate() const { return qtString(sheet_.form.get().candidate); }
QString PassageRepairFacade::accepted() const { return qtString(sheet_.form.get().accepted); }
void PassageRepairFacade::setAccepted(const QString& text) { sheet_.setAccepted(text.toStdString()); }
QString PassageRepairFacade::vocabularyTerm() const { return qtString(sheet_.form.get().vocabularyTerm); }
void PassageRepairFacade::setVocabularyTerm(const QString& term) { sheet_.setVocabularyTerm(term.toStdString()); }
QString PassageRepairFacade::heardAs() const { return qtString(sheet_.form.get().heardAs); }
void PassageRepairFacade::setHeardAs(const QString& phrase) { sheet_.setHeardAs(phrase.toStdString()); }

void PassageRepairFacade::setRange(const QString& start, const QString& end) {
    // Both bounds go over together even if one is unreadable: "abc" and "4.5" in an English locale
    // pass NaN and 4.5.
    sheet_.setRange(parsed(start), parsed(end));
}

}  // namespace nolt
