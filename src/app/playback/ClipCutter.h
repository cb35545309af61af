// Cuts one passage of a recording into an M4A clip: what a story chapter's export asks for each
// of its passages. The export layer's clip export meets it (ClipExport).
//
// Threads: cutClip() is called on the package's loop and resumes there; its calls may overlap,
// as a chapter's clips are cut side by side.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "core/async/Task.h"

namespace nolt {

class ClipCutter {
public:
    virtual ~ClipCutter() = default;

    // Writes start..end of `recording` to `destination`; the failure's sentence for the person.
    virtual Task<std::expected<void, std::string>> cutClip(std::filesystem::path recording, double start, double end,
                                                           std::filesystem::path destination) = 0;
};

}  // namespace nolt
