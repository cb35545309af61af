// File panels as questions: choose() queues the panel with the prompt center, which shows it
// when the questions before it are answered, and gives the chosen path, or nothing when the
// person cancels or the asking task is stopped; chooseFiles() gives every path chosen (several
// from an openFiles panel), in the panel's order, or none. A feature keeps a hook of this shape
// (std::function<Task<std::optional<path>>(FilePanelRequest)>) whose default is choose(), so
// its tests answer without a panel.
//
// Threads: the main thread. `prompts` must outlive the panels.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/base/FilePanelRequest.h"
#include "app/base/PromptCenter.h"
#include "core/async/Task.h"

namespace nolt {

class FilePanels {
public:
    explicit FilePanels(PromptCenter& prompts) : prompts_(prompts) {}

    Task<std::optional<std::filesystem::path>> choose(FilePanelRequest request);
    Task<std::vector<std::filesystem::path>> chooseFiles(FilePanelRequest request);

    // The prompt a request is shown as.
    static Prompt prompt(const FilePanelRequest& request);

private:
    PromptCenter& prompts_;
};

}  // namespace nolt
