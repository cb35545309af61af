/*
 * Drives two separate dialogs through the window state: the name prompt is open while folderPrompt
 * holds a value, the delete confirmation while folderToDelete does. The open methods fill these
 * values, the text methods read them back at each question, and commit and confirmDelete act on
 * the store and leave them empty.
 */
#include "app/library/FolderPrompts.h"

#include "core/text/OutsideText.h"

#include "app/store/LibrarySidebar.h"

namespace nolt {

void FolderPrompts::openCreate(std::optional<UUID> thenFile) {
    // The text is set before the prompt, so the field already holds its starting name when the
    // prompt's value changes.
    state_.folderName.set("");
    state_.folderPrompt.set(
        MainWindowState::FolderPrompt{.kind = MainWindowState::FolderPrompt::Kind::create, .thenFile = thenFile});
}

void FolderPrompts::openRename(const MeetingFolder& folder) {
    state_.folderName.set(folder.name);
    state_.folderPrompt.set(
        MainWindowState::FolderPrompt{.kind = MainWindowState::FolderPrompt::Kind::rename, .folder = folder});
}

void FolderPrompts::openDelete(const MeetingFolder& folder) { state_.folderToDelete.set(folder); }

std::string FolderPrompts::title() const {
    const std::optional<MainWindowState::FolderPrompt>& prompt = state_.folderPrompt.get();
    if (prompt && prompt->kind == MainWindowState::FolderPrompt::Kind::rename && prompt->folder) {
        return "Rename “" + OutsideText::isolated(prompt->folder->name) + "”";
    }
    return "New folder";
}

std::string_view FolderPrompts::commitTitle() const {
    const std::optional<MainWindowState::FolderPrompt>& prompt = state_.folderPrompt.get();
    return prompt && prompt->kind == MainWindowState::FolderPrompt::Kind::rename ? "Rename" : "Create";
}

std::string FolderPrompts::duplicateName(std::string_view name) {
    return "A folder named “" + std::string(name) + "” already exists.";
}

void FolderPrompts::commit() {
    // A copy, because the state's value is emptied before the kind, the folder and `thenFile` are
    // used.
    const std::optional<MainWindowState::FolderPrompt> prompt = state_.folderPrompt.get();
    // A name that normalizes to nothing still closes the prompt, with no change to the store and
    // no alert.
    const std::optional<std::string> name = MeetingFolder::normalize(state_.folderName.get());
    state_.folderPrompt.set(std::nullopt);
    if (!prompt || !name) return;
    if (prompt->kind == MainWindowState::FolderPrompt::Kind::rename) {
        // The folder as it was when the prompt opened; a folder deleted since refuses too.
        if (!prompt->folder || !store_.renameFolder(prompt->folder->id, *name)) alert_.set(duplicateName(*name));
        return;
    }
    const std::optional<MeetingFolder> folder = store_.createFolder(*name);
    if (!folder) {
        alert_.set(duplicateName(*name));
        return;
    }
    // With a meeting to file, the list keeps its current filter; only a plain create switches it
    // to the new folder.
    if (prompt->thenFile) {
        store_.moveMeeting(*prompt->thenFile, folder->id);
    } else {
        state_.folderFilter.set(SidebarFolderFilter::folder(folder->id));
    }
}

std::string FolderPrompts::deleteTitle() const {
    const std::optional<MeetingFolder>& folder = state_.folderToDelete.get();
    return folder ? "Delete the folder “" + OutsideText::isolated(folder->name) + "”?" : std::string();
}

std::string FolderPrompts::deleteMessage() const {
    const std::optional<MeetingFolder>& folder = state_.folderToDelete.get();
    const std::int64_t count = folder ? LibrarySidebar(store_.meetings().get(), store_.folders().get())
                                            .count(SidebarFolderFilter::folder(folder->id))
                                      : 0;
    if (count == 0) return "The folder is empty. No meeting is deleted.";
    // One meeting gives "Its 1 meeting stays", three give "Its 3 meetings stay".
    return "Its " + std::to_string(count) + " meeting" + (count == 1 ? " stays" : "s stay") +
           " in the library, unfiled. No meeting is deleted.";
}

void FolderPrompts::confirmDelete() {
    if (const std::optional<MeetingFolder> folder = state_.folderToDelete.get()) {
        // The filter is moved off the folder while the folder still exists, so the list is never
        // left filtering by a deleted one.
        state_.folderFilter.set(LibrarySidebar::filter(state_.folderFilter.get(), folder->id));
        store_.deleteFolder(folder->id);
    }
    state_.folderToDelete.set(std::nullopt);
}

}  // namespace nolt
