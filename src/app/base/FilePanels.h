// File panels as questions. With the desktop's file chooser given, a panel is the desktop's
// own (the portal's); where the desktop has none, or without one, or for a panel of files and
// folders together (which the portal's chooser cannot show), it is the app's own panel,
// queued with the prompt center, which shows it when the questions before it are answered.
// choose() gives the chosen path, or nothing when the person cancels or the asking task is
// stopped; chooseFiles() gives every path chosen (several from an openFiles or openItems panel), in the
// panel's order, or none. When the desktop's chooser fails, an alert says so and the task gets
// nothing once it is closed. Features hold the FileQuestions these panels answer, so their
// tests answer without a panel.
//
// Every panel opens in a folder of the person's: the request's own while it is one (a kept
// folder may have gone since), else the folder where the last panel of the same purpose was
// answered (kept in `remembered` across runs: a chosen folder itself, a chosen file's folder),
// else the home's Documents folder, else the home folder; never the process's working folder,
// and never another purpose's last choice.
//
// Threads: the main thread. `prompts` and the chooser must outlive the panels.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "app/base/FilePanelRequest.h"
#include "app/base/FileQuestions.h"
#include "app/base/PromptCenter.h"
#include "core/async/Task.h"
#include "platform/desktop/FileChooser.h"

namespace nolt {

class Defaults;

class FilePanels final : public FileQuestions {
public:
    // Always the app's own panel. Without `remembered`, no purpose's last folder is kept.
    explicit FilePanels(PromptCenter& prompts, Defaults* remembered = nullptr)
        : prompts_(prompts), remembered_(remembered) {}
    // The desktop's chooser first.
    FilePanels(PromptCenter& prompts, FileChooser& desktop, Defaults* remembered = nullptr)
        : prompts_(prompts), desktop_(&desktop), remembered_(remembered) {}

    Task<std::optional<std::filesystem::path>> choose(FilePanelRequest request) override;
    Task<std::vector<std::filesystem::path>> chooseFiles(FilePanelRequest request) override;

    // The prompt a request is shown as in the app's own panel.
    static Prompt prompt(const FilePanelRequest& request);
    // The alert for the app's own panel failing to load, with Qt's reason.
    static Prompt ownPanelFailure(std::string_view reason);
    // Where the last panel of `purpose` was answered is kept under this key.
    static std::string lastFolderKey(std::string_view purpose);

private:
    std::filesystem::path startFolder(const std::string& purpose) const;
    void remember(const FilePanelRequest& request, const std::vector<std::filesystem::path>& chosen);

    PromptCenter& prompts_;
    FileChooser* desktop_ = nullptr;
    Defaults* remembered_ = nullptr;
};

}  // namespace nolt
