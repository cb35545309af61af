/*
 * Turns the draft's note templates and the starter catalogue into values QML can bind to, and
 * QML's calls into edits of the draft. The getters work their answers out afresh from the draft;
 * only the rows, the browsing flag and the selected starter's id are kept here. The edit methods
 * emit no change signal for the new content themselves: the observation set up in the constructor
 * runs refresh(), which rebuilds the rows and emits both signals. Templates and starters are named
 * by text ids that are looked up again on each call, so an id that no longer matches changes no
 * template.
 */
#include "app/settings/qt/TemplateSettingsFacade.h"

#include <QLocale>

#include <algorithm>

#include "app/settings/SettingsDraft.h"
#include "app/settings/TemplateSettings.h"
#include "core/model/StarterNoteTemplate.h"
#include "core/text/Whitespace.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

namespace {

// Passes the size along because a string_view need not end in a null character.
QString qtext(std::string_view view) { return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())); }

// Null when no starter has this id. The result points at the catalogue's own element, not a copy,
// so it relies on all() giving a lasting list rather than a temporary one.
const StarterNoteTemplate* starterNamed(const QString& id) {
    for (const StarterNoteTemplate& starter : StarterNoteTemplate::all()) {
        if (qtext(starter.id) == id) return &starter;
    }
    return nullptr;
}

// Edits the template `id` of the draft, if it is still there.
void editTemplate(SettingsDraft& draft, const QString& id, const std::function<void(NoteTemplate&)>& change) {
    // The id arrives from QML as text; one that does not parse as a UUID stops here, before the
    // draft is touched.
    const std::optional<UUID> wanted = UUID::parse(id.toStdString());
    if (!wanted) return;
    // The lookup runs inside the edit, on the very settings being changed, so no pointer or row
    // index from an earlier state is used. A well-formed id that matches no template still goes
    // through edit(), with nothing changed.
    draft.edit([&](AppSettings& settings) {
        for (NoteTemplate& kept : settings.synced.noteTemplates) {
            if (kept.id == *wanted) change(kept);
        }
    });
}

}  // namespace

TemplateSettingsFacade::TemplateSettingsFacade(SettingsDraft& draft, QString locale, Desktop& desktop, QObject* parent)
    : QObject(parent), draft_(draft), locale_(std::move(locale)), desktop_(desktop), rows_(this) {
    // Fills the rows before anything reads them, without counting on observe() to report the value
    // that is already there. The callback captures this; subscriptions_ is the last member
    // declared and so is destroyed before the rows_ that refresh() writes to.
    refresh();
    subscriptions_ += draft_.draft().observe([this] { refresh(); });
}

// Rebuilds the whole row list from the draft, whichever part of the settings changed.
void TemplateSettingsFacade::refresh() {
    const QLocale locale(locale_);
    std::vector<NoteTemplateRow> rows;
    for (const NoteTemplate& kept : draft_.draft().get().synced.noteTemplates) {
        const TemplateSettings::Counter counter = TemplateSettings::guidanceCounter(kept.writingInstructions);
        // Both numbers are written the locale's way: in US English a count of 1200 against a limit
        // of 4000 would read "1,200 / 4,000".
        const QString counterText = locale.toString(static_cast<qlonglong>(counter.count)) + QStringLiteral(" / ") +
                                    locale.toString(static_cast<qlonglong>(counter.limit));
        rows.push_back({.id = kept.id,
                        .header = TemplateSettings::sectionHeader(kept),
                        .title = kept.title,
                        .outline = kept.outline,
                        .guidance = kept.writingInstructions,
                        .guidanceHint = TemplateSettings::guidanceHint(kept),
                        .counter = counterText.toStdString(),
                        .counterOver = counter.over});
    }
    // The rows are replaced before the signals go out, so a handler that reads them sees the new
    // list.
    rows_.assign(std::move(rows));
    emit changed();
    // The browser's properties depend on the draft too: canAddStarter and starterCaption change
    // with the number of templates, and their notify signal is browsingChanged, not changed.
    emit browsingChanged();
}

bool TemplateSettingsFacade::canAdd() const {
    return TemplateSettings::canAdd(draft_.draft().get().synced.noteTemplates.size());
}

QString TemplateSettingsFacade::newMeetingChoice() const {
    return QString::fromStdString(TemplateSettings::newMeetingChoice(draft_.draft().get().synced));
}

QList<TemplateChoice> TemplateSettingsFacade::newMeetingOptions() const {
    QList<TemplateChoice> options;
    for (const TemplateSettings::Option& option : TemplateSettings::newMeetingOptions(draft_.draft().get().synced)) {
        options.push_back(TemplateChoice{QString::fromStdString(option.label), QString::fromStdString(option.value)});
    }
    return options;
}

// Choice and options are taken from the same preferences and matched by value, not label: with the
// values a, b, c and the choice c the result is 2. A choice that is not among the options gives
// -1, which a Qt Quick combo box shows as no current item.
int TemplateSettingsFacade::newMeetingIndex() const {
    const SyncedPreferences& synced = draft_.draft().get().synced;
    const std::string choice = TemplateSettings::newMeetingChoice(synced);
    const std::vector<TemplateSettings::Option> options = TemplateSettings::newMeetingOptions(synced);
    const auto found = std::ranges::find(options, choice, &TemplateSettings::Option::value);
    return found == options.end() ? -1 : static_cast<int>(found - options.begin());
}

// The value is the preset's raw value, which addCopy() turns back into the preset.
QList<TemplateChoice> TemplateSettingsFacade::presets() const {
    QList<TemplateChoice> presets;
    for (MeetingTemplate preset : MeetingTemplate::all()) {
        presets.push_back(TemplateChoice{qtext(preset.title()), qtext(preset.rawValue())});
    }
    return presets;
}

// The tab's own texts come from the TemplateSettings constants; those from browserTitle on are
// written out here. The property is CONSTANT, so QML would not notice a text that changed while
// the window runs.
TemplateTexts TemplateSettingsFacade::texts() const {
    using namespace TemplateSettings;
    TemplateTexts texts;
    texts.heading = qtext(heading);
    texts.intro = qtext(introCaption);
    texts.browse = qtext(browseTitle);
    texts.presetMenu = qtext(presetMenuTitle);
    texts.blank = qtext(blankTitle);
    texts.picker = qtext(pickerTitle);
    texts.name = qtext(nameTitle);
    texts.outlineCaption = qtext(outlineCaption);
    texts.deleteTitle = qtext(deleteTitle);
    texts.closing = qtext(closingCaption);
    texts.browserTitle = QStringLiteral("Find a starting point");
    texts.browserIntro = QStringLiteral(
        "Keep a family story, teach a task, or leave yourself a useful checkpoint. Each starter becomes your own "
        "editable template.");
    texts.starterList = QStringLiteral("Starter templates");
    texts.outline = QStringLiteral("Outline");
    texts.guidance = QStringLiteral("Note-writing guidance");
    texts.guide = QStringLiteral("Open the step-by-step guide \u2197");
    texts.shapes = QStringLiteral(
        "A template shapes the note. It does not change your recording, AI provider, privacy settings, or evidence "
        "checks.");
    texts.emptyTitle = QStringLiteral("No starters available");
    texts.emptyText = QStringLiteral("You can still create a blank template in Settings.");
    texts.cancel = QStringLiteral("Cancel");
    texts.add = QStringLiteral("Add template");
    return texts;
}

void TemplateSettingsFacade::chooseForNewMeetings(const QString& value) {
    draft_.edit(
        [&](AppSettings& settings) { TemplateSettings::chooseForNewMeetings(settings.synced, value.toStdString()); });
}

void TemplateSettingsFacade::addCopy(const QString& presetValue) {
    const std::optional<MeetingTemplate> preset = MeetingTemplate::fromRawValue(presetValue.toStdString());
    // The limit is checked here as well as through the canAdd property, because QML can call this
    // whatever state its button is in. An unknown raw value also ends here, with the draft
    // untouched.
    if (!preset || !canAdd()) return;
    draft_.edit([&](AppSettings& settings) { TemplateSettings::addCopy(settings.synced, *preset); });
}

void TemplateSettingsFacade::addBlank() {
    if (!canAdd()) return;
    draft_.edit([](AppSettings& settings) { TemplateSettings::addBlank(settings.synced); });
}

void TemplateSettingsFacade::setTitle(const QString& id, const QString& title) {
    editTemplate(draft_, id, [&](NoteTemplate& kept) { kept.title = title.toStdString(); });
}

void TemplateSettingsFacade::setOutline(const QString& id, const QString& outline) {
    editTemplate(draft_, id, [&](NoteTemplate& kept) { kept.outline = outline.toStdString(); });
}

void TemplateSettingsFacade::setGuidance(const QString& id, const QString& guidance) {
    editTemplate(draft_, id, [&](NoteTemplate& kept) { kept.writingInstructions = guidance.toStdString(); });
}

void TemplateSettingsFacade::remove(const QString& id) {
    const std::optional<UUID> wanted = UUID::parse(id.toStdString());
    if (!wanted) return;
    // Hands over all the synced preferences, not just the template list, so the removal can also
    // reach the choice for new meetings.
    draft_.edit([&](AppSettings& settings) { TemplateSettings::remove(settings.synced, *wanted); });
}

// Each opening starts again at the first starter, whatever was selected before. Flag and selection
// share one signal, so both are set before it is emitted.
void TemplateSettingsFacade::browse() {
    const std::vector<StarterNoteTemplate>& all = StarterNoteTemplate::all();
    selected_ = all.empty() ? QString() : qtext(all.front().id);
    browsing_ = true;
    emit browsingChanged();
}

// Leaves the selection as it is; the next browse() replaces it.
void TemplateSettingsFacade::closeBrowser() {
    if (!browsing_) return;
    browsing_ = false;
    emit browsingChanged();
}

QList<StarterEntry> TemplateSettingsFacade::starters() const {
    QList<StarterEntry> starters;
    for (const StarterNoteTemplate& starter : StarterNoteTemplate::all()) {
        starters.push_back(StarterEntry{qtext(starter.id), qtext(starter.title), qtext(starter.symbol)});
    }
    return starters;
}

// The id is not checked against the catalogue: with an unknown one starter() reports exists as
// false and canAddStarter() is false.
void TemplateSettingsFacade::selectStarter(const QString& id) {
    if (id == selected_) return;
    selected_ = id;
    emit browsingChanged();
}

StarterValue TemplateSettingsFacade::starter() const {
    const StarterNoteTemplate* chosen = starterNamed(selected_);
    if (!chosen) return {};
    // Filled by position in the order StarterValue declares its fields. Four of them in a row are
    // QString, so a changed order there would still compile and put texts in the wrong places.
    return {true,
            qtext(chosen->title),
            qtext(chosen->summary),
            qtext(Whitespace::trimmed(chosen->outline)),
            qtext(chosen->writingInstructions),
            chosen->guideURL().has_value()};
}

// Takes the limit from the draft itself, as addStarter() does, where canAdd() works from the
// template count.
bool TemplateSettingsFacade::canAddStarter() const { return draft_.canAddTemplate() && starterNamed(selected_); }

QString TemplateSettingsFacade::starterCaption() const {
    return QString::fromStdString(TemplateSettings::starterCaption(draft_.draft().get().synced.noteTemplates.size()));
}

// When it refuses, the browser stays open with its selection.
void TemplateSettingsFacade::addStarter() {
    const StarterNoteTemplate* chosen = starterNamed(selected_);
    if (!chosen || !draft_.canAddTemplate()) return;
    draft_.addTemplate(chosen->makeTemplate());
    closeBrowser();
}

// Does nothing for a starter without a guide link, the same condition that starter() reports as
// hasGuide.
void TemplateSettingsFacade::openGuide() {
    const StarterNoteTemplate* chosen = starterNamed(selected_);
    if (!chosen) return;
    // Whether the browser could be started is not reported.
    if (const std::optional<std::string> link = chosen->guideURL()) (void)desktop_.open(*link);
}

}  // namespace nolt
