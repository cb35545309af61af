// Asking the person for a file or folder: the parts that save, open or attach files ask
// through this, and FilePanels answers it with the desktop's panel or the app's own. choose()
// gives the chosen path, or nothing when the person cancels or the asking task is stopped;
// chooseFiles() gives every path chosen, in the panel's order, or none.
//
// Threads: the main thread.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/base/FilePanelRequest.h"
#include "core/async/Task.h"

namespace nolt {

class FileQuestions {
public:
    virtual ~FileQuestions() = default;

    virtual Task<std::optional<std::filesystem::path>> choose(FilePanelRequest request) = 0;
    virtual Task<std::vector<std::filesystem::path>> chooseFiles(FilePanelRequest request) = 0;
};

}  // namespace nolt
