/*
 * Carries the saved actions editor's state to QML and the form's edits back. Getters read the
 * editor's published values directly, while the two list models are filled by refresh(), which
 * runs when one of the observed values changes. Setters work on a copy of the edited action and
 * hand it to the editor through change(). Until the editor has first opened, its store is left
 * alone and the lists stay empty.
 */
#include "app/ask/qt/SavedActionsFacade.h"

#include "app/base/qt/QtString.h"
#include "core/model/MeetingTemplate.h"

namespace nolt {

SavedActionsFacade::SavedActionsFacade(SavedActionsEditor& editor, QObject* parent) : QObject(parent), editor_(editor) {
    auto again = [this] { refresh(); };
    // The flag keeps the store from being observed again on later openings, which would run
    // refresh() several times for one change.
    subscriptions_ += editor_.open.observe([this, again](bool open) {
        // The store is made with the editor's first opening.
        if (open && !storeObserved_) {
            storeObserved_ = true;
            subscriptions_ += editor_.store().actions.observe(again);
            subscriptions_ += editor_.store().error.observe(again);
        }
        refresh();
    });
    subscriptions_ += editor_.selection.observe(again);
    subscriptions_ += editor_.editing.observe(again);
}

// Rebuilds both lists whole and emits changed() last, so bindings that read again find the new
// rows. Before the first opening it only emits the signal.
void SavedActionsFacade::refresh() {
    if (!storeObserved_) {
        emit changed();
        return;
    }
    std::vector<AskChoiceRow> rows;
    // With nothing selected the optional is empty and equals no id, so no row is marked.
    const std::optional<UUID>& selected = editor_.selection.get();
    for (const SavedAction& starter : SavedAction::starters()) {
        rows.push_back({starter.id.text(), starter.name, selected == starter.id, "", "Starters — customize a copy"});
    }
    for (const SavedAction& action : editor_.store().actions.get()) {
        rows.push_back({action.id.text(), action.name, selected == action.id, "", "Your actions"});
    }
    rows_.assign(std::move(rows));
    std::vector<AskChoiceRow> templates;
    // Each template's mark comes from the edited action's filters, which is why a change of
    // editing must also come through here.
    for (MeetingTemplate preset : MeetingTemplate::all()) {
        templates.push_back({std::string(preset.rawValue()), std::string(preset.title()),
                             editor_.editing.get().filters.templates.contains(std::string(preset.rawValue()))});
    }
    templates_.assign(std::move(templates));
    emit changed();
}

QString SavedActionsFacade::selectedID() const {
    return editor_.selection.get() ? qtString(editor_.selection.get()->text()) : QString();
}
QString SavedActionsFacade::name() const { return qtString(editor_.editing.get().name); }
void SavedActionsFacade::setName(const QString& text) {
    change([&](SavedAction& a) { a.name = text.toStdString(); });
}
QString SavedActionsFacade::instructions() const { return qtString(editor_.editing.get().instructions); }
void SavedActionsFacade::setInstructions(const QString& text) {
    change([&](SavedAction& a) { a.instructions = text.toStdString(); });
}
QString SavedActionsFacade::counter() const { return qtString(editor_.counter()); }
// Uses the stored spelling of the context, the text that setContext() compares against.
QString SavedActionsFacade::context() const { return qtString(SavedAction::storedText(editor_.editing.get().context)); }
void SavedActionsFacade::setContext(const QString& context) {
    change([&](SavedAction& a) {
        // Only the exact text "search" chooses search; any other text falls back to
        // recentMeetings.
        a.context =
            context == QStringLiteral("search") ? SavedAction::Context::search : SavedAction::Context::recentMeetings;
    });
}
QString SavedActionsFacade::searchText() const { return qtString(editor_.editing.get().searchText); }
void SavedActionsFacade::setSearchText(const QString& text) {
    change([&](SavedAction& a) { a.searchText = text.toStdString(); });
}
void SavedActionsFacade::setDays(int days) {
    change([&](SavedAction& a) { a.days = days; });
}
QString SavedActionsFacade::templatesTitle() const { return qtString(editor_.templatesTitle()); }
QString SavedActionsFacade::speaker() const { return qtString(editor_.editing.get().filters.speaker.value_or("")); }
void SavedActionsFacade::setSpeaker(const QString& text) {
    change([&](SavedAction& a) {
        // An empty field is kept as no speaker, not as a speaker with an empty name; speaker()
        // turns it back into empty text.
        a.filters.speaker = text.isEmpty() ? std::nullopt : std::optional<std::string>(text.toStdString());
    });
}
void SavedActionsFacade::setConfirmedOnly(bool on) {
    change([&](SavedAction& a) { a.filters.confirmedOnly = on; });
}
QString SavedActionsFacade::note() const { return qtString(SavedActionsEditor::note); }
QString SavedActionsFacade::error() const {
    // Avoids asking the editor for its store before the first opening has made it.
    if (!storeObserved_) return {};
    return editor_.store().error.get() ? qtString(*editor_.store().error.get()) : QString();
}

void SavedActionsFacade::select(const QString& id) {
    // Starters and the person's own actions both carry UUIDs, so one path serves both; text that
    // does not parse leaves the selection as it was.
    if (const std::optional<UUID> wanted = UUID::parse(id.toStdString())) editor_.select(*wanted);
}

void SavedActionsFacade::toggleTemplate(const QString& rawValue) {
    change([&](SavedAction& a) {
        const std::string key = rawValue.toStdString();
        // erase() returns how many keys it removed, so the insert runs only when the key was
        // absent. With {a, b}, toggling a gives {b}, and toggling it again gives {a, b}.
        if (!a.filters.templates.erase(key)) a.filters.templates.insert(key);
    });
}

void SavedActionsFacade::clearTemplates() {
    change([](SavedAction& a) { a.filters.templates.clear(); });
}

}  // namespace nolt
