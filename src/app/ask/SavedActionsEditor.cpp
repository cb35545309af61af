/*
 * Moves the form between a new action, a copy of a starter and a stored action. The selected row
 * and the form's value are separate and may carry different identifiers. Edits stay in the form
 * until save passes them to the store.
 */
#include "app/ask/SavedActionsEditor.h"

#include <algorithm>

#include "core/text/Graphemes.h"

namespace nolt {

void SavedActionsEditor::show(std::string instructions, AskFilters filters) {
    initialInstructions_ = std::move(instructions);
    initialFilters_ = std::move(filters);
    newAction();
    open.set(true);
}

void SavedActionsEditor::newAction() {
    selection.set(std::nullopt);
    // The fresh identifier makes the first save add an action instead of replacing one.
    editing.set(SavedAction{.id = UUID::random(),
                            .name = "",
                            .instructions = initialInstructions_,
                            .context = SavedAction::Context::recentMeetings,
                            .searchText = "",
                            .days = 7,
                            .filters = initialFilters_});
}

void SavedActionsEditor::select(const UUID& id) {
    // Choosing the selected row again keeps unsaved edits. It also means that saving an already
    // selected action does not reload the form.
    if (selection.get() == id) return;
    selection.set(id);
    for (const SavedAction& starter : SavedAction::starters()) {
        if (starter.id == id) {
            // The row keeps the starter's identifier while the form gets a new one.
            editing.set(starter.customizableCopy());
            return;
        }
    }
    for (const SavedAction& action : store().actions.get()) {
        if (action.id == id) {
            editing.set(action);
            return;
        }
    }
}

bool SavedActionsEditor::save() {
    if (!store().canEdit() || !store().save(editing.get())) return false;
    select(editing.get().id);
    return true;
}

void SavedActionsEditor::remove() {
    if (!store().canEdit()) return;
    store().remove(editing.get().id);
    newAction();
}

bool SavedActionsEditor::canDelete() const {
    const std::vector<SavedAction>& actions = store().actions.get();
    // A new action or an unsaved copy of a starter is not in the list, so it cannot be deleted.
    return std::any_of(actions.begin(), actions.end(), [&](const SavedAction& a) { return a.id == editing.get().id; });
}

std::string SavedActionsEditor::templatesTitle() const {
    const std::size_t chosen = editing.get().filters.templates.size();
    return chosen == 0 ? "Meeting types: Any" : "Meeting types: " + std::to_string(chosen) + " selected";
}

std::string SavedActionsEditor::counter() const {
    return std::to_string(Graphemes::count(editing.get().instructions)) + "/" +
           std::to_string(SavedAction::mostInstructionCharacters) + " characters";
}

}  // namespace nolt
