// The folder name prompt and the delete-folder confirmation of the main window: how they are
// opened, their texts, and what committing them changes (a folder created, and then a meeting
// filed into it or the list switched to it; a folder renamed; a folder deleted with its
// meetings left unfiled and the list brought back to all meetings when it showed that folder).
// A duplicate name closes the prompt and says so in the app's alert.
//
// Threads: the main thread. The store, the state and the alert must outlive the prompts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/base/Published.h"
#include "app/library/MainWindowState.h"
#include "app/store/MeetingStore.h"

namespace nolt {

class FolderPrompts {
public:
    static constexpr std::string_view message = "Folders are one level deep. A meeting can be in one folder.";
    static constexpr std::string_view placeholder = "Folder name";
    static constexpr std::string_view deleteButton = "Delete folder";

    FolderPrompts(MeetingStore& store, MainWindowState& state, Published<std::optional<std::string>>& alert)
        : store_(store), state_(state), alert_(alert) {}

    // "New folder…": a new folder, then `thenFile` filed into it when given.
    void openCreate(std::optional<UUID> thenFile = std::nullopt);
    void openRename(const MeetingFolder& folder);
    void openDelete(const MeetingFolder& folder);

    // "Rename “<name>”" or "New folder".
    std::string title() const;
    // "Rename" or "Create".
    std::string_view commitTitle() const;
    void commit();
    void cancel() { state_.folderPrompt.set(std::nullopt); }

    // "Delete the folder “<name>”?"; empty without a folder.
    std::string deleteTitle() const;
    std::string deleteMessage() const;
    void confirmDelete();
    void cancelDelete() { state_.folderToDelete.set(std::nullopt); }

    static std::string duplicateName(std::string_view name);

private:
    MeetingStore& store_;
    MainWindowState& state_;
    Published<std::optional<std::string>>& alert_;
};

}  // namespace nolt
