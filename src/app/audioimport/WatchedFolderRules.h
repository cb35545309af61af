// What the watched-folder listing and scan ask of the import center's naming and file types:
// whether a folder's name is that of a Zoom local-recording folder (imported whole, never
// opened), and whether a file's kind is one that is imported (audio, video, or a recording
// format whose refusal the import explains). Given by the import center; called on its thread.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace nolt {

struct WatchedFolderRules {
    std::function<bool(std::string_view folderName)> isZoomFolder;
    std::function<bool(const std::filesystem::path& file)> isImportable;
};

}  // namespace nolt
