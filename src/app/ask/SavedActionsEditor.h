// The saved actions editor's state: the list (the starters, then the person's actions), the
// selected row and the action in the form. It opens on a new action made from the ask window's
// question and filters; choosing a starter edits a copy under a new identifier with " (my
// copy)" after its name; a save selects what was saved, a delete returns to a new action. The
// person's store is made on first use (the editor's first opening, or the first look at the
// Actions menu).
//
// Threads: the main thread. The file system must outlive the editor.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/ask/SavedActionsStore.h"
#include "app/base/Published.h"

namespace nolt {

class SavedActionsEditor {
public:
    // The store reads and writes the library at `root` through `files`.
    SavedActionsEditor(FileSystem& files, std::filesystem::path root) : files_(files), root_(std::move(root)) {}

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
        if (!store_) store_ = std::make_unique<SavedActionsStore>(files_, root_);
        return *store_;
    }

    static constexpr std::string_view note =
        "Meeting type and speaker filters are saved with the action. Running an action produces a separate answer "
        "with sources; it does not edit notes or send follow-ups. Recent-meeting actions use sampled excerpts, not "
        "every word of every meeting.";

private:
    FileSystem& files_;
    std::filesystem::path root_;
    mutable std::unique_ptr<SavedActionsStore> store_;
    std::string initialInstructions_;
    AskFilters initialFilters_;
};

}  // namespace nolt
