// The saved actions editor's state: the list (the starters, then the person's actions), the
// selected row and the action in the form. It opens on a new action made from the ask window's
// question and filters; choosing a starter edits a copy under a new identifier with " (my
// copy)" after its name; a save selects what was saved, a delete returns to a new action.
//
// Threads: the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/ask/SavedActionsStore.h"
#include "app/base/Published.h"

namespace nolt {

class SavedActionsEditor {
public:
    // `store` makes the person's store on first use (the editor's first opening, or the first
    // look at the Actions menu) and returns it then after.
    explicit SavedActionsEditor(std::function<SavedActionsStore&()> store) : makeStore_(std::move(store)) {}

    Published<bool> open{false};
    Published<std::optional<UUID>> selection;
    Published<SavedAction> editing;

    // Shows the editor on a new action with these instructions and filters.
    void show(std::string instructions, AskFilters filters);
    void close() { open.set(false); }
    void newAction();
    void select(const UUID& id);
    void edit(SavedAction changed) { editing.set(std::move(changed)); }
    bool save();
    void remove();

    bool canSave() const { return store().canEdit() && editing.get().validated().has_value(); }
    bool canDelete() const;
    // "Meeting types: Any" or "Meeting types: 2 selected".
    std::string templatesTitle() const;
    // "213/500 characters", counting the instructions as typed.
    std::string counter() const;
    SavedActionsStore& store() const {
        if (!store_) store_ = &makeStore_();
        return *store_;
    }

    static constexpr std::string_view note =
        "Meeting type and speaker filters are saved with the action. Running an action produces a separate answer "
        "with sources; it does not edit notes or send follow-ups. Recent-meeting actions use sampled excerpts, not "
        "every word of every meeting.";

private:
    std::function<SavedActionsStore&()> makeStore_;
    mutable SavedActionsStore* store_ = nullptr;
    std::string initialInstructions_;
    AskFilters initialFilters_;
};

}  // namespace nolt
