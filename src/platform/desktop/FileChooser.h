// The desktop's own file chooser (the one its other apps show): asked for files or a folder, it
// gives the paths the person chose, in its order, or none when the person cancelled it; an
// error when there is no chooser on this desktop (the app then shows its own panel) or it
// failed. A stop of the asking task closes the chooser and gives none.
//
// Threads: main thread only.
#pragma once

#include <expected>
#include <filesystem>
#include <vector>

#include "core/async/Task.h"
#include "platform/desktop/FileChooserError.h"
#include "platform/desktop/FileChooserRequest.h"

namespace nolt {

class FileChooser {
public:
    virtual ~FileChooser() = default;

    virtual Task<std::expected<std::vector<std::filesystem::path>, FileChooserError>> choose(
        FileChooserRequest request) = 0;
};

}  // namespace nolt
